"""The 90 chat emotions, 24 x 24 each, in the order of the emotion table: faces with
their expressions (smile, tears, anger...), then things (a cleaver, a rose, a bomb...)
and hand signs. Each is drawn on a 24-unit grid at a large scale and reduced."""
import math

from PIL import Image, ImageDraw

import paint

S = 8                      # pixels per unit while drawing
SIZE = 24
INK = (70, 40, 20, 255)
YELLOW = (255, 210, 60, 255)
YELLOW_EDGE = (200, 130, 20, 255)
RED = (220, 30, 40, 255)
PINK = (255, 120, 140, 255)
WHITE = (255, 255, 255, 255)
BLUE = (80, 150, 240, 255)
SKIN = (255, 205, 150, 255)
SKIN_EDGE = (190, 120, 70, 255)
GREEN = (60, 170, 60, 255)
BROWN = (140, 80, 40, 255)
GREY = (120, 120, 120, 255)
BLACK = (30, 30, 30, 255)


class Pen:
    """Drawing in units of the 24 grid."""

    def __init__(self):
        self.img = Image.new("RGBA", (SIZE * S, SIZE * S), (0, 0, 0, 0))
        self.d = ImageDraw.Draw(self.img)

    def _b(self, box):
        return [v * S for v in box]

    def _p(self, pts):
        return [(x * S, y * S) for x, y in pts]

    def ellipse(self, box, fill=None, outline=None, width=1.0):
        self.d.ellipse(self._b(box), fill=fill, outline=outline, width=int(width * S) if outline else 0)

    def circle(self, cx, cy, r, **kw):
        self.ellipse((cx - r, cy - r, cx + r, cy + r), **kw)

    def arc(self, box, start, end, fill=INK, width=1.2):
        self.d.arc(self._b(box), start, end, fill=fill, width=int(width * S))

    def chord(self, box, start, end, fill):
        self.d.chord(self._b(box), start, end, fill=fill)

    def pie(self, box, start, end, fill):
        self.d.pieslice(self._b(box), start, end, fill=fill)

    def line(self, pts, fill=INK, width=1.2):
        self.d.line(self._p(pts), fill=fill, width=int(width * S), joint="curve")
        r = width * S / 2
        for x, y in self._p([pts[0], pts[-1]]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=fill)

    def poly(self, pts, fill, outline=None, width=1.0):
        self.d.polygon(self._p(pts), fill=fill)
        if outline:
            self.line(list(pts) + [pts[0]], fill=outline, width=width)

    def rect(self, box, fill, radius=0.0, outline=None, width=1.0):
        self.d.rounded_rectangle(self._b(box), radius=radius * S, fill=fill, outline=outline,
                                 width=int(width * S) if outline else 0)

    def text(self, xy, s, size, fill):
        f = paint.font(int(size * S))
        self.d.text((xy[0] * S, xy[1] * S), s, font=f, fill=fill, anchor="mm")

    def done(self):
        return self.img.resize((SIZE, SIZE), Image.LANCZOS)


# ---- Face parts ---------------------------------------------------------------------------

def head(p, fill=YELLOW, edge=YELLOW_EDGE):
    p.circle(12, 12.5, 10.5, fill=edge)
    p.circle(12, 12.5, 9.6, fill=fill)
    shine = tuple(min(255, c + (255 - c) // 2) for c in fill[:3]) + (255,)
    p.ellipse((6.5, 4.5, 12.5, 7.8), fill=shine)


def eyes(p, kind="dot", y=10.5, color=INK):
    for cx in (8.5, 15.5):
        if kind == "dot":
            p.ellipse((cx - 1.2, y - 1.6, cx + 1.2, y + 1.6), fill=color)
        elif kind == "happy":
            p.arc((cx - 2, y - 1, cx + 2, y + 2.4), 200, 340, fill=color)
        elif kind == "closed":
            p.arc((cx - 2, y - 2.2, cx + 2, y + 1), 20, 160, fill=color)
        elif kind == "wide":
            p.circle(cx, y, 2.4, fill=WHITE, outline=color, width=0.7)
            p.circle(cx, y, 1.0, fill=color)
        elif kind == "line":
            p.line([(cx - 2, y), (cx + 2, y)], fill=color)
        elif kind == "heart":
            heart(p, cx, y + 0.3, 1.6, RED)
        elif kind == "x":
            p.line([(cx - 1.5, y - 1.5), (cx + 1.5, y + 1.5)], fill=color, width=1)
            p.line([(cx - 1.5, y + 1.5), (cx + 1.5, y - 1.5)], fill=color, width=1)
        elif kind == "spiral":
            for r, w in ((2.2, 0.6), (1.2, 0.6)):
                p.arc((cx - r, y - r, cx + r, y + r), 0, 300, fill=color, width=w)
        elif kind == "up":
            p.circle(cx, y, 2.3, fill=WHITE, outline=color, width=0.6)
            p.circle(cx, y - 1.2, 0.9, fill=color)
        elif kind == "side":
            p.circle(cx, y, 2.1, fill=WHITE, outline=color, width=0.6)
            p.circle(cx + 1.0, y, 0.9, fill=color)
        elif kind == "half":
            p.chord((cx - 2, y - 1.5, cx + 2, y + 2), 0, 180, fill=color)
            p.line([(cx - 2.2, y), (cx + 2.2, y)], fill=color, width=0.8)
        elif kind == "big":
            p.circle(cx, y, 2.6, fill=BLACK)
            p.circle(cx - 0.8, y - 0.9, 0.9, fill=WHITE)
            p.circle(cx + 0.9, y + 0.9, 0.4, fill=WHITE)
        elif kind == "squeeze":
            d = -1 if cx < 12 else 1
            p.line([(cx - 1.8 * d, y - 1.5), (cx + 1.5 * d, y), (cx - 1.8 * d, y + 1.5)], fill=color, width=1)
        elif kind == "sly":
            p.line([(cx - 2, y + 0.8), (cx + 2, y - 0.2)], fill=color, width=1)


def wink(p, y=10.5):
    p.ellipse((7.3, y - 1.6, 9.7, y + 1.6), fill=INK)
    p.arc((13.5, y - 1, 17.5, y + 2.4), 200, 340)


def brows(p, kind, y=7):
    if kind == "angry":
        p.line([(6, y - 0.8), (10.5, y + 1)], width=1.1)
        p.line([(18, y - 0.8), (13.5, y + 1)], width=1.1)
    elif kind == "sad":
        p.line([(6, y + 0.8), (10, y - 0.8)], width=0.9)
        p.line([(18, y + 0.8), (14, y - 0.8)], width=0.9)
    elif kind == "up":
        p.arc((6, y - 1.5, 11, y + 1.5), 200, 340, width=0.9)
        p.arc((13, y - 1.5, 18, y + 1.5), 200, 340, width=0.9)


def mouth(p, kind="smile", y=16):
    if kind == "smile":
        p.arc((7.5, y - 4, 16.5, y + 1.5), 25, 155)
    elif kind == "bigsmile":
        p.chord((6.5, y - 3.5, 17.5, y + 3.5), 0, 180, fill=(130, 30, 20, 255))
        p.chord((8.5, y + 0.5, 15.5, y + 3.3), 180, 360, fill=PINK)
    elif kind == "frown":
        p.arc((8, y - 0.5, 16, y + 4.5), 205, 335)
    elif kind == "flat":
        p.line([(9, y), (15, y)])
    elif kind == "o":
        p.ellipse((10.3, y - 1.8, 13.7, y + 2.2), fill=(130, 30, 20, 255))
    elif kind == "bigo":
        p.ellipse((9, y - 2.5, 15, y + 4), fill=(130, 30, 20, 255))
    elif kind == "teeth":
        p.rect((7, y - 2.2, 17, y + 2.2), fill=WHITE, radius=1.5, outline=INK, width=0.6)
        p.line([(7.3, y), (16.7, y)], width=0.5)
        for x in (9.5, 12, 14.5):
            p.line([(x, y - 2), (x, y + 2)], width=0.4)
    elif kind == "wavy":
        p.line([(8.5, y + 0.6), (10, y - 0.6), (11.5, y + 0.6), (13, y - 0.6), (14.5, y + 0.6), (15.5, y - 0.2)], width=0.9)
    elif kind == "tongue":
        p.arc((8, y - 3, 16, y + 1), 20, 160)
        p.chord((11, y - 1, 15, y + 4), 0, 180, fill=(240, 90, 110, 255))
    elif kind == "smirk":
        p.line([(9, y + 0.5), (13, y + 0.5), (15.5, y - 1)], width=1)
    elif kind == "pout":
        p.arc((9, y, 15, y + 4), 210, 330, width=1.1)
        p.line([(10, y + 1.6), (9.2, y + 2.4)], width=0.8)
    elif kind == "kiss":
        p.ellipse((10.5, y - 1.6, 13.5, y + 1.6), fill=(220, 60, 80, 255))
    elif kind == "grin":
        p.chord((8, y - 2.5, 17, y + 2.5), 0, 180, fill=WHITE)
        p.arc((8, y - 2.5, 17, y + 2.5), 0, 180, width=0.8)
        p.line([(8.2, y), (16.8, y)], width=0.7)


def tear(p, x, y, length=4):
    p.poly([(x - 0.9, y), (x + 0.9, y), (x + 1.1, y + length), (x - 1.1, y + length)], fill=(90, 170, 255, 230))
    p.circle(x, y + length, 1.1, fill=(90, 170, 255, 230))


def drop(p, x, y, r=1.6):
    p.poly([(x, y - 2.2 * r), (x - r, y), (x + r, y)], fill=(120, 190, 255, 255))
    p.circle(x, y, r, fill=(120, 190, 255, 255))


def blush(p):
    for cx in (6.5, 17.5):
        p.ellipse((cx - 2, 13, cx + 2, 15.5), fill=(255, 110, 120, 150))


def heart(p, cx, cy, r, fill):
    p.circle(cx - r * 0.95, cy - r * 0.3, r, fill=fill)
    p.circle(cx + r * 0.95, cy - r * 0.3, r, fill=fill)
    p.poly([(cx - 1.9 * r, cy), (cx + 1.9 * r, cy), (cx, cy + 2.1 * r)], fill=fill)


def hand(p, box, fill=SKIN, edge=SKIN_EDGE):
    p.rect(box, fill=fill, radius=1.8, outline=edge, width=0.7)


def face(eye="dot", m="smile", skin=YELLOW, edge=YELLOW_EDGE, extra=None):
    p = Pen()
    head(p, skin, edge)
    if eye == "wink":
        wink(p)
    else:
        eyes(p, eye)
    mouth(p, m)
    if extra:
        extra(p)
    return p.done()


# ---- The faces ----------------------------------------------------------------------------

def f_smile():
    return face("dot", "smile")


def f_pout():
    return face("dot", "pout", extra=lambda p: brows(p, "sad"))


def f_lust():
    def e(p):
        p.circle(15.5, 19.5, 0.9, fill=(120, 190, 255, 255))
    return face("heart", "bigsmile", extra=e)


def f_daze():
    return face("wide", "flat")


def f_proud():
    def e(p):
        brows(p, "up", 7)
        p.line([(8, 16), (12, 17), (16.5, 14.5)], width=1.2)
    return face("happy", "none", extra=e)


def f_tears():
    def e(p):
        tear(p, 8.5, 12.5, 6)
        tear(p, 15.5, 12.5, 6)
        brows(p, "sad")
    return face("dot", "frown", extra=e)


def f_shy():
    def e(p):
        blush(p)
    return face("closed", "smile", extra=e)


def f_zip():
    def e(p):
        p.line([(7.5, 16), (16.5, 16)], width=1)
        for x in range(8, 17, 2):
            p.line([(x, 15), (x, 17)], width=0.6)
        p.rect((15.5, 15, 18, 18), fill=(190, 190, 190, 255), radius=0.4)
    return face("dot", "none", extra=e)


def f_sleep():
    def e(p):
        p.text((19.5, 4.5), "Z", 5, (60, 90, 200, 255))
        p.text((16.5, 2.5), "z", 3.5, (60, 90, 200, 255))
    return face("line", "o", extra=e)


def f_wail():
    def e(p):
        tear(p, 6.5, 12, 8)
        tear(p, 17.5, 12, 8)
    return face("squeeze", "bigo", extra=e)


def f_awkward():
    def e(p):
        blush(p)
        drop(p, 19, 6)
    return face("dot", "wavy", extra=e)


def f_angry():
    def e(p):
        brows(p, "angry")
        p.line([(16.5, 3.5), (18.5, 5.5)], fill=RED, width=0.9)
        p.line([(18.5, 3.5), (16.5, 5.5)], fill=RED, width=0.9)
    return face("dot", "frown", skin=(255, 110, 80, 255), edge=(190, 40, 30, 255), extra=e)


def f_naughty():
    return face("wink", "tongue")


def f_grin():
    return face("happy", "teeth")


def f_surprised():
    return face("wide", "bigo", extra=lambda p: brows(p, "up", 6))


def f_sad():
    return face("dot", "frown", extra=lambda p: brows(p, "sad"))


def f_cool():
    def e(p):
        p.rect((4.5, 8, 11, 12.5), fill=BLACK, radius=1.5)
        p.rect((13, 8, 19.5, 12.5), fill=BLACK, radius=1.5)
        p.line([(11, 9), (13, 9)], fill=BLACK, width=0.8)
        p.line([(5.5, 9), (7.5, 9)], fill=(150, 150, 150, 255), width=0.5)
    return face("none", "smirk", extra=e)


def f_cold_sweat():
    def e(p):
        p.chord((2.5, 3, 21.5, 22), 200, 340, fill=(110, 140, 230, 200))
        drop(p, 19.5, 8, 1.4)
        drop(p, 4.5, 9, 1.1)
        brows(p, "sad")
    return face("dot", "flat", extra=e)


def f_crazy():
    def e(p):
        for x in (7, 10, 13, 16):
            p.line([(x, 3.5), (x + 1, 1)], width=0.8)
    return face("spiral", "bigo", skin=(255, 160, 70, 255), extra=e)


def f_vomit():
    def e(p):
        p.poly([(10, 17), (14, 17), (16, 23.5), (8, 23.5)], fill=(120, 200, 60, 255))
    return face("squeeze", "bigo", skin=(200, 230, 120, 255), edge=(120, 160, 40, 255), extra=e)


def f_snicker():
    def e(p):
        hand(p, (8, 14.5, 16, 20))
        for x in (10, 12, 14):
            p.line([(x, 15), (x, 17)], fill=SKIN_EDGE, width=0.4)
    return face("happy", "none", extra=e)


def f_cute():
    return face("big", "smile", extra=blush)


def f_eyeroll():
    return face("up", "flat")


def f_arrogant():
    def e(p):
        p.line([(8.5, 16.5), (14, 16.5), (16, 15)], width=1)
        brows(p, "up", 6.5)
    return face("half", "none", extra=e)


def f_hungry():
    def e(p):
        p.circle(14, 20.5, 1, fill=(120, 190, 255, 255))
        p.line([(14, 18), (14, 20)], fill=(120, 190, 255, 255), width=0.8)
    return face("up", "o", extra=e)


def f_sleepy():
    def e(p):
        p.text((19.5, 4.5), "z", 4.5, (60, 90, 200, 255))
    return face("half", "o", extra=e)


def f_terrified():
    def e(p):
        p.chord((2.5, 3, 21.5, 22), 195, 345, fill=(120, 120, 230, 220))
        brows(p, "up", 6)
    return face("wide", "bigo", extra=e)


def f_sweat():
    def e(p):
        drop(p, 19.5, 7.5, 2.0)
    return face("happy", "smile", extra=e)


def f_silly():
    return face("happy", "bigsmile", extra=blush)


def f_soldier():
    def e(p):
        p.chord((1.5, 1.5, 22.5, 17), 180, 360, fill=(80, 110, 50, 255))
        p.rect((1, 8.2, 23, 10), fill=(60, 85, 35, 255), radius=0.8)
    p = Pen()
    head(p)
    eyes(p, "dot", 12.5)
    mouth(p, "flat", 17.5)
    e(p)
    return p.done()


def f_struggle():
    def e(p):
        p.rect((2, 5, 22, 7.5), fill=RED, radius=0.5)
        p.poly([(21, 6), (23.5, 4), (23.5, 9)], fill=RED)
        brows(p, "angry", 9)
    p = Pen()
    head(p)
    eyes(p, "dot", 11.5)
    mouth(p, "teeth", 17)
    e(p)
    return p.done()


def f_curse():
    def e(p):
        brows(p, "angry")
        p.rect((6.5, 14, 17.5, 19), fill=BLACK, radius=1)
        p.text((12, 16.5), "#!", 4.5, (255, 80, 80, 255))
    return face("dot", "none", skin=(255, 150, 90, 255), extra=e)


def f_question():
    def e(p):
        p.text((19.5, 6), "?", 11, (30, 80, 230, 255))
    return face("side", "flat", extra=e)


def f_shush():
    def e(p):
        p.rect((10.8, 10.5, 13.2, 20), fill=SKIN, radius=1.1, outline=SKIN_EDGE, width=0.6)
    return face("dot", "kiss", extra=e)


def f_dizzy():
    def e(p):
        star(p, 5, 3.5, 2, (255, 230, 40, 255))
        star(p, 19, 3, 1.6, (255, 230, 40, 255))
    return face("spiral", "wavy", extra=e)


def f_torment():
    def e(p):
        p.rect((2.5, 4, 13, 7), fill=WHITE, radius=0.6, outline=(200, 200, 200, 255), width=0.4)
        p.line([(6, 4.3), (8, 6.7)], fill=(220, 150, 150, 255), width=0.5)
    return face("x", "wavy", extra=e)


def f_unlucky():
    def e(p):
        p.circle(7, 2.5, 2.2, fill=(90, 90, 100, 255))
        p.circle(11, 1.8, 2.6, fill=(90, 90, 100, 255))
        p.circle(15, 2.6, 2.1, fill=(90, 90, 100, 255))
        for x in (8.5, 12, 15.5):
            p.line([(x, 5), (x - 0.8, 7)], fill=(120, 160, 230, 255), width=0.5)
    p = Pen()
    head(p, (220, 210, 150, 255), (150, 140, 90, 255))
    eyes(p, "line", 11)
    mouth(p, "frown", 16)
    e(p)
    return p.done()


def f_skull():
    p = Pen()
    p.circle(12, 10.5, 9, fill=(245, 245, 235, 255), outline=GREY, width=0.7)
    p.rect((7.5, 15, 16.5, 21.5), fill=(245, 245, 235, 255), radius=1.5, outline=GREY, width=0.7)
    p.ellipse((6.5, 8, 10.8, 13), fill=BLACK)
    p.ellipse((13.2, 8, 17.5, 13), fill=BLACK)
    p.poly([(12, 13.5), (11, 16), (13, 16)], fill=BLACK)
    for x in (9.5, 12, 14.5):
        p.line([(x, 18), (x, 21)], fill=GREY, width=0.6)
    return p.done()


def f_hit():
    p = Pen()
    head(p)
    eyes(p, "squeeze", 12.5)
    mouth(p, "o", 18)
    p.ellipse((9, 3.5, 15, 6.5), fill=(255, 170, 120, 255))
    p.line([(14, 1), (21.5, 7.5)], fill=BROWN, width=1.3)
    p.rect((9.5, -0.5, 17.5, 4.5), fill=(150, 150, 160, 255), radius=0.6)
    return p.done()


def f_bye():
    p = Pen()
    head(p)
    eyes(p, "happy")
    mouth(p, "smile")
    hand(p, (15.5, 12.5, 22.5, 20))
    for x in (16.5, 18.3, 20.1, 21.8):
        p.line([(x, 13), (x + 0.3, 9.5)], fill=SKIN, width=1.3)
    p.arc((16, 5, 24, 11), 250, 320, fill=INK, width=0.5)
    return p.done()


def f_wipe():
    def e(p):
        drop(p, 5, 7.5, 1.2)
        p.rect((10, 1.5, 21, 6.5), fill=WHITE, radius=1, outline=(180, 180, 200, 255), width=0.5)
        hand(p, (17, 3, 22, 8))
    return face("happy", "smile", extra=e)


def f_pick():
    def e(p):
        hand(p, (13, 16, 19, 22.5))
        p.rect((12.5, 11.5, 14.6, 17), fill=SKIN, radius=1, outline=SKIN_EDGE, width=0.5)
    return face("half", "flat", extra=e)


def f_applause():
    p = Pen()
    p.rect((3, 7, 11, 19), fill=SKIN, radius=3, outline=SKIN_EDGE, width=0.7)
    p.rect((13, 7, 21, 19), fill=SKIN, radius=3, outline=SKIN_EDGE, width=0.7)
    for x0 in (3, 13):
        for i in range(3):
            p.line([(x0 + 2 + i * 2, 8), (x0 + 2 + i * 2, 11)], fill=SKIN_EDGE, width=0.4)
    for a in (-40, 0, 40):
        r = math.radians(a - 90)
        p.line([(12 + 4 * math.cos(r), 5 + 4 * math.sin(r)), (12 + 6 * math.cos(r), 5 + 6 * math.sin(r))],
               fill=(240, 160, 20, 255), width=0.8)
    return p.done()


def f_embarrassed():
    def e(p):
        drop(p, 19.5, 6.5, 1.4)
        for x in (5, 7, 17, 19):
            p.line([(x, 13.5), (x - 1, 15)], fill=(200, 40, 40, 255), width=0.5)
    return face("squeeze", "wavy", skin=(255, 130, 110, 255), edge=(200, 60, 50, 255), extra=e)


def f_evil():
    def e(p):
        brows(p, "angry", 7.5)
        p.chord((8, 13, 18, 18.5), 0, 160, fill=(130, 30, 20, 255))
    return face("sly", "none", extra=e)


def _hmph(left):
    p = Pen()
    head(p)
    eyes(p, "closed")
    mouth(p, "pout")
    x = 2.5 if left else 21.5
    sgn = -1 if left else 1
    for dy in (-1.5, 0, 1.5):
        p.line([(x - sgn * 1.0, 15 + dy), (x + sgn * 1.5, 15 + dy * 1.6)], fill=(150, 180, 220, 255), width=0.8)
    p.circle(x + sgn * 0.8, 11, 1.1, fill=(150, 180, 220, 255))
    return p.done()


def f_hmph_left():
    return _hmph(True)


def f_hmph_right():
    return _hmph(False)


def f_yawn():
    def e(p):
        hand(p, (13.5, 15.5, 19.5, 21.5))
    return face("closed", "bigo", extra=e)


def f_contempt():
    def e(p):
        p.line([(9, 16.5), (14, 16.5)], width=1)
        hand(p, (15, 17, 20, 22))
        p.rect((16.5, 19.5, 18.5, 24), fill=SKIN, radius=0.9, outline=SKIN_EDGE, width=0.5)
    return face("side", "none", extra=lambda p: (brows(p, "angry", 7.5), e(p)))


def f_aggrieved():
    def e(p):
        brows(p, "sad")
        p.circle(8, 13, 0.8, fill=(120, 190, 255, 255))
        p.circle(16, 13, 0.8, fill=(120, 190, 255, 255))
    return face("big", "wavy", extra=e)


def f_almost_cry():
    def e(p):
        brows(p, "sad")
        for cx in (8.5, 15.5):
            p.chord((cx - 2.6, 10.5, cx + 2.6, 14), 0, 180, fill=(120, 190, 255, 220))
    return face("big", "frown", extra=e)


def f_sinister():
    def e(p):
        p.chord((2.5, 3, 21.5, 22), 190, 350, fill=(90, 60, 120, 190))
        p.line([(8, 15.5), (12, 17), (16.5, 15)], width=1.1)
    return face("sly", "none", extra=e)


def f_kiss():
    def e(p):
        heart(p, 19.5, 15.5, 1.5, RED)
    p = Pen()
    head(p)
    wink(p)
    mouth(p, "kiss")
    e(p)
    return p.done()


def f_scared():
    def e(p):
        p.chord((2.5, 3, 21.5, 22), 200, 340, fill=(200, 200, 240, 220))
        mouth(p, "teeth", 16.5)
    return face("wide", "none", skin=(255, 235, 150, 255), extra=e)


def f_pitiful():
    def e(p):
        brows(p, "sad", 6.5)
        p.arc((10, 15, 14, 18.5), 200, 340, width=0.9)
    return face("big", "none", extra=e)


def star(p, cx, cy, r, fill):
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    p.poly(pts, fill=fill)


# ---- Things -------------------------------------------------------------------------------

def t_cleaver():
    p = Pen()
    p.poly([(3, 4), (16, 4), (17, 15), (4, 15)], fill=(200, 205, 215, 255), outline=(110, 115, 130, 255), width=0.7)
    p.circle(6, 7, 1, fill=(110, 115, 130, 255))
    p.rect((15.5, 8, 22.5, 11.5), fill=BROWN, radius=1)
    p.line([(4.5, 13.5), (16, 13.5)], fill=WHITE, width=0.6)
    return p.done()


def t_watermelon():
    p = Pen()
    p.pie((1, -5, 23, 19), 0, 180, fill=(40, 140, 50, 255))
    p.pie((2.2, -3.8, 21.8, 17.6), 0, 180, fill=(230, 250, 210, 255))
    p.pie((3.2, -2.8, 20.8, 16.6), 0, 180, fill=(240, 60, 70, 255))
    for x, y in ((7, 10), (11, 12.5), (15, 10), (12, 9), (17.5, 8.5)):
        p.ellipse((x - 0.5, y - 0.8, x + 0.5, y + 0.8), fill=BLACK)
    return p.done()


def t_beer():
    p = Pen()
    p.rect((4, 6, 16, 22), fill=(250, 190, 40, 255), radius=1.2, outline=(170, 110, 20, 255), width=0.7)
    p.arc((14, 9, 21, 18), 270, 90, fill=(170, 110, 20, 255), width=1.6)
    for cx in (6, 9, 12, 14.5):
        p.circle(cx, 5.5, 2.4, fill=WHITE)
    p.line([(7, 10), (7, 19)], fill=(255, 230, 130, 255), width=0.8)
    return p.done()


def t_basketball():
    p = Pen()
    p.circle(12, 12, 10, fill=(240, 130, 40, 255), outline=(120, 60, 20, 255), width=0.7)
    p.line([(2, 12), (22, 12)], fill=(90, 40, 10, 255), width=0.6)
    p.line([(12, 2), (12, 22)], fill=(90, 40, 10, 255), width=0.6)
    p.arc((-3, 3, 9, 21), 300, 60, fill=(90, 40, 10, 255), width=0.6)
    p.arc((15, 3, 27, 21), 120, 240, fill=(90, 40, 10, 255), width=0.6)
    return p.done()


def t_pingpong():
    p = Pen()
    p.line([(13, 14), (20, 21)], fill=BROWN, width=2.2)
    p.circle(9.5, 10.5, 7, fill=(220, 40, 40, 255), outline=(120, 20, 20, 255), width=0.6)
    p.circle(19, 5, 2.4, fill=WHITE, outline=(200, 200, 200, 255), width=0.4)
    return p.done()


def t_coffee():
    p = Pen()
    p.ellipse((1.5, 18, 21.5, 22.5), fill=(235, 235, 235, 255), outline=(150, 150, 150, 255), width=0.5)
    p.rect((4, 10, 16, 20), fill=WHITE, radius=2, outline=(150, 150, 150, 255), width=0.6)
    p.arc((14, 11.5, 20, 17.5), 270, 90, fill=(150, 150, 150, 255), width=1.2)
    p.ellipse((4.5, 9.5, 15.5, 12), fill=(110, 60, 30, 255))
    for x in (7.5, 11.5):
        p.arc((x - 1.5, 2, x + 1.5, 6), 90, 270, fill=(170, 170, 170, 255), width=0.6)
        p.arc((x - 1.5, 5, x + 1.5, 9), 270, 90, fill=(170, 170, 170, 255), width=0.6)
    return p.done()


def t_rice():
    p = Pen()
    p.chord((2, 4, 22, 16), 180, 360, fill=WHITE)
    for x, y in ((6, 9), (9, 7.5), (12, 7), (15, 7.5), (18, 9), (8, 9.5), (13, 9), (16, 9.8)):
        p.ellipse((x - 0.9, y - 0.5, x + 0.9, y + 0.5), fill=(225, 225, 210, 255))
    p.chord((2, 2, 22, 21), 0, 180, fill=(60, 110, 190, 255))
    p.rect((8, 19.5, 16, 21.5), fill=(50, 90, 160, 255), radius=0.6)
    p.line([(14, 1), (20, 10)], fill=BROWN, width=0.8)
    p.line([(16.5, 0.5), (21.5, 9.5)], fill=BROWN, width=0.8)
    return p.done()


def t_pig():
    p = Pen()
    pink = (255, 170, 190, 255)
    edge = (210, 100, 130, 255)
    p.poly([(3, 3), (8, 5), (4, 9)], fill=edge)
    p.poly([(21, 3), (16, 5), (20, 9)], fill=edge)
    p.circle(12, 13, 9.5, fill=pink, outline=edge, width=0.6)
    p.ellipse((7.5, 13, 16.5, 19), fill=(255, 140, 165, 255), outline=edge, width=0.5)
    p.ellipse((9.5, 15, 11, 17.2), fill=(160, 60, 90, 255))
    p.ellipse((13, 15, 14.5, 17.2), fill=(160, 60, 90, 255))
    p.circle(8.5, 10, 1.1, fill=INK)
    p.circle(15.5, 10, 1.1, fill=INK)
    return p.done()


def t_rose(wilted=False):
    p = Pen()
    stem = (110, 120, 40, 255) if wilted else (40, 140, 40, 255)
    petal = (150, 80, 60, 255) if wilted else (225, 25, 50, 255)
    dark = (110, 55, 40, 255) if wilted else (160, 10, 30, 255)
    if wilted:
        p.line([(11, 23), (11, 13), (13, 9), (17, 9)], fill=stem, width=1.1)
        p.ellipse((13, 5, 21, 16), fill=petal)
        p.arc((14, 7, 20, 14), 200, 40, fill=dark, width=0.8)
        p.poly([(15, 15), (17, 19), (14, 18)], fill=petal)
        p.poly([(6, 17), (11, 16), (8, 20)], fill=stem)
    else:
        p.line([(12, 23), (12, 12)], fill=stem, width=1.1)
        p.poly([(7, 17), (12, 16), (9, 20)], fill=stem)
        p.poly([(17, 15), (12, 17), (15, 19.5)], fill=stem)
        p.ellipse((6, 3, 18, 14), fill=petal)
        p.arc((8, 5, 16, 12), 200, 40, fill=dark, width=0.8)
        p.arc((10, 6, 14, 10), 0, 270, fill=dark, width=0.7)
    return p.done()


def t_lips():
    p = Pen()
    red = (220, 30, 60, 255)
    p.poly([(2, 12), (7, 7), (12, 9), (17, 7), (22, 12), (17, 17.5), (7, 17.5)], fill=red)
    p.line([(3, 12), (8, 12.5), (12, 11.5), (16, 12.5), (21, 12)], fill=(140, 10, 30, 255), width=0.7)
    p.ellipse((9, 14, 13, 16), fill=(255, 150, 170, 200))
    return p.done()


def t_heart():
    p = Pen()
    heart(p, 12, 10, 5.5, (230, 30, 60, 255))
    p.ellipse((6, 5.5, 9.5, 9), fill=(255, 180, 190, 200))
    return p.done()


def t_broken_heart():
    p = Pen()
    heart(p, 12, 10, 5.5, (200, 30, 60, 255))
    p.line([(12.5, 4.5), (10.5, 9), (13.5, 12), (11, 15.5), (12, 21)], fill=WHITE, width=1.4)
    return p.done()


def t_cake():
    p = Pen()
    p.rect((3, 11, 21, 21), fill=(250, 220, 170, 255), radius=1.5, outline=(190, 140, 90, 255), width=0.6)
    p.rect((3, 11, 21, 14), fill=(255, 140, 170, 255), radius=1.5)
    for x in (5, 9, 13, 17, 20):
        p.circle(x, 14, 1.2, fill=(255, 140, 170, 255))
    p.rect((11, 4.5, 13, 11), fill=(90, 160, 240, 255))
    p.ellipse((10.8, 0.5, 13.2, 4.6), fill=(255, 190, 40, 255))
    p.rect((2, 20, 22, 22), fill=(210, 210, 220, 255), radius=1)
    return p.done()


def t_lightning():
    p = Pen()
    p.poly([(13, 1), (5, 13), (11, 13), (8, 23), (19, 9), (13, 9), (17, 1)], fill=(255, 220, 30, 255),
           outline=(200, 140, 0, 255), width=0.6)
    return p.done()


def t_bomb():
    p = Pen()
    p.circle(10.5, 14, 8, fill=(40, 40, 50, 255))
    p.ellipse((6, 9, 10, 13), fill=(140, 140, 160, 255))
    p.rect((13, 4.5, 17, 8.5), fill=(90, 90, 100, 255), radius=0.5)
    p.arc((15, 0, 22, 7), 180, 300, fill=BROWN, width=0.8)
    star(p, 21, 2, 2.6, (255, 160, 20, 255))
    star(p, 21, 2, 1.3, (255, 240, 120, 255))
    return p.done()


def t_dagger():
    p = Pen()
    p.poly([(22, 2), (20, 9), (11, 15), (9, 13), (15, 4)], fill=(210, 215, 225, 255), outline=(110, 115, 130, 255), width=0.5)
    p.line([(7, 11), (13, 17)], fill=(200, 160, 40, 255), width=1.6)
    p.line([(9.5, 15), (3.5, 21)], fill=BROWN, width=2.2)
    p.circle(3, 21.5, 1.3, fill=(200, 160, 40, 255))
    return p.done()


def t_football():
    p = Pen()
    p.circle(12, 12, 10, fill=WHITE, outline=BLACK, width=0.7)
    def pent(cx, cy, r):
        pts = [(cx + r * math.cos(-math.pi / 2 + i * 2 * math.pi / 5), cy + r * math.sin(-math.pi / 2 + i * 2 * math.pi / 5))
               for i in range(5)]
        p.poly(pts, fill=BLACK)
    pent(12, 11.5, 3.2)
    for a in range(5):
        r = math.radians(-90 + a * 72)
        pent(12 + 8.2 * math.cos(r), 11.5 + 8.2 * math.sin(r), 2.2)
    return p.done()


def t_ladybug():
    p = Pen()
    p.circle(12, 5.5, 3.5, fill=BLACK)
    p.circle(12, 14, 8.5, fill=(220, 30, 30, 255), outline=BLACK, width=0.6)
    p.line([(12, 6), (12, 22.5)], fill=BLACK, width=0.7)
    for x, y in ((8, 11), (16, 11), (7.5, 16.5), (16.5, 16.5), (12, 19.5)):
        p.circle(x, y, 1.5, fill=BLACK)
    p.line([(10.5, 3), (8, 0.5)], fill=BLACK, width=0.5)
    p.line([(13.5, 3), (16, 0.5)], fill=BLACK, width=0.5)
    return p.done()


def t_poop():
    p = Pen()
    brown = (140, 85, 40, 255)
    p.ellipse((2, 15, 22, 22.5), fill=brown)
    p.ellipse((4.5, 10, 19.5, 17), fill=brown)
    p.ellipse((7, 5.5, 17, 12), fill=brown)
    p.poly([(10, 6.5), (13, 1.5), (14.5, 7)], fill=brown)
    p.circle(9.5, 13.5, 1.5, fill=WHITE)
    p.circle(14.5, 13.5, 1.5, fill=WHITE)
    p.circle(9.8, 13.7, 0.7, fill=BLACK)
    p.circle(14.8, 13.7, 0.7, fill=BLACK)
    p.arc((9, 15, 15, 19.5), 20, 160, fill=(60, 30, 10, 255), width=0.7)
    return p.done()


def t_moon():
    p = Pen()
    p.circle(11, 12, 9.5, fill=(255, 220, 80, 255))
    p.circle(16, 9, 8.5, fill=(0, 0, 0, 0))
    p.d.ellipse([v * S for v in (7.5, 0.5, 24.5, 17.5)], fill=(0, 0, 0, 0))
    star(p, 19, 18, 2.2, (255, 235, 120, 255))
    return p.done()


def t_sun():
    p = Pen()
    for i in range(12):
        a = math.radians(i * 30)
        p.line([(12 + 8 * math.cos(a), 12 + 8 * math.sin(a)), (12 + 11 * math.cos(a), 12 + 11 * math.sin(a))],
               fill=(255, 150, 20, 255), width=1.2)
    p.circle(12, 12, 6.5, fill=(255, 200, 30, 255), outline=(240, 140, 20, 255), width=0.6)
    return p.done()


def t_gift():
    p = Pen()
    p.rect((3, 10, 21, 22), fill=(230, 50, 80, 255), radius=0.8)
    p.rect((2, 7, 22, 11), fill=(250, 80, 110, 255), radius=0.8)
    p.rect((10.5, 7, 13.5, 22), fill=(255, 215, 40, 255))
    p.ellipse((5, 2, 12, 8), outline=(255, 215, 40, 255), width=1.2)
    p.ellipse((12, 2, 19, 8), outline=(255, 215, 40, 255), width=1.2)
    return p.done()


def t_hug():
    p = Pen()
    head(p)
    eyes(p, "happy")
    mouth(p, "smile")
    blush(p)
    hand(p, (0.5, 15, 8, 21.5))
    hand(p, (16, 15, 23.5, 21.5))
    return p.done()


def _thumb(up):
    p = Pen()
    if up:
        p.rect((5, 10, 18, 22), fill=SKIN, radius=2.5, outline=SKIN_EDGE, width=0.7)
        p.rect((7.5, 2, 12, 13), fill=SKIN, radius=2.2, outline=SKIN_EDGE, width=0.7)
        for y in (14, 17, 20):
            p.line([(11, y), (17, y)], fill=SKIN_EDGE, width=0.5)
        p.rect((18, 11, 22, 22), fill=(60, 120, 210, 255), radius=0.6)
    else:
        p.rect((5, 2, 18, 14), fill=SKIN, radius=2.5, outline=SKIN_EDGE, width=0.7)
        p.rect((7.5, 11, 12, 22), fill=SKIN, radius=2.2, outline=SKIN_EDGE, width=0.7)
        for y in (4, 7, 10):
            p.line([(11, y), (17, y)], fill=SKIN_EDGE, width=0.5)
        p.rect((18, 2, 22, 13), fill=(60, 120, 210, 255), radius=0.6)
    return p.done()


def t_strong():
    return _thumb(True)


def t_weak():
    return _thumb(False)


def t_handshake():
    p = Pen()
    p.rect((0, 9, 6, 17), fill=(60, 120, 210, 255), radius=0.5)
    p.rect((18, 9, 24, 17), fill=(230, 120, 40, 255), radius=0.5)
    p.rect((5, 8, 15, 17), fill=SKIN, radius=3, outline=SKIN_EDGE, width=0.6)
    p.rect((9, 10, 19, 18), fill=(250, 190, 135, 255), radius=3, outline=SKIN_EDGE, width=0.6)
    for x in (11.5, 14, 16.5):
        p.line([(x, 10.5), (x, 13.5)], fill=SKIN_EDGE, width=0.5)
    return p.done()


def t_victory():
    p = Pen()
    p.rect((7, 13, 17, 23), fill=SKIN, radius=2.5, outline=SKIN_EDGE, width=0.7)
    p.poly([(7.5, 14), (4, 2.5), (7, 1.8), (10.5, 13)], fill=SKIN, outline=SKIN_EDGE, width=0.6)
    p.poly([(11.5, 13), (14, 1.8), (17, 2.5), (15, 14)], fill=SKIN, outline=SKIN_EDGE, width=0.6)
    p.rect((13, 15, 18, 19), fill=SKIN, radius=1.5, outline=SKIN_EDGE, width=0.5)
    return p.done()


def t_salute():
    p = Pen()
    p.rect((3, 6, 14, 19), fill=SKIN, radius=3, outline=SKIN_EDGE, width=0.7)
    for y in (9, 12, 15):
        p.line([(4, y), (10, y)], fill=SKIN_EDGE, width=0.5)
    p.rect((10, 4, 20, 21), fill=(250, 190, 135, 255), radius=3, outline=SKIN_EDGE, width=0.7)
    p.rect((18.5, 4.5, 21.5, 12), fill=(250, 190, 135, 255), radius=1.4, outline=SKIN_EDGE, width=0.5)
    return p.done()


def t_beckon():
    p = Pen()
    p.rect((6, 11, 17, 22), fill=SKIN, radius=2.5, outline=SKIN_EDGE, width=0.7)
    p.line([(9, 12), (9, 5), (13, 3.5), (14.5, 6.5)], fill=SKIN_EDGE, width=2.6)
    p.line([(9, 12), (9, 5), (13, 3.5), (14.5, 6.5)], fill=SKIN, width=1.6)
    for y in (14, 17, 20):
        p.line([(11, y), (16, y)], fill=SKIN_EDGE, width=0.5)
    p.arc((15, 1, 22, 8), 300, 60, fill=(230, 60, 120, 255), width=0.7)
    return p.done()


def t_fist():
    p = Pen()
    p.rect((4, 5, 20, 19), fill=SKIN, radius=3.5, outline=SKIN_EDGE, width=0.8)
    for x in (8, 12, 16):
        p.line([(x, 5.5), (x, 10)], fill=SKIN_EDGE, width=0.6)
    p.rect((4, 11, 14, 15), fill=(250, 190, 135, 255), radius=1.8, outline=SKIN_EDGE, width=0.6)
    p.rect((7, 19, 17, 23), fill=(60, 120, 210, 255), radius=0.6)
    return p.done()


def t_pinky():
    p = Pen()
    p.rect((5, 9, 17, 21), fill=SKIN, radius=3, outline=SKIN_EDGE, width=0.7)
    p.rect((14, 1.5, 18, 12), fill=SKIN, radius=1.8, outline=SKIN_EDGE, width=0.6)
    for y in (12, 15, 18):
        p.line([(6, y), (12, y)], fill=SKIN_EDGE, width=0.5)
    p.rect((7, 20, 16, 23.5), fill=(60, 120, 210, 255), radius=0.6)
    return p.done()


def t_love_you():
    p = Pen()
    p.rect((6, 11, 18, 22), fill=SKIN, radius=2.5, outline=SKIN_EDGE, width=0.7)
    p.rect((6.5, 2, 10, 13), fill=SKIN, radius=1.7, outline=SKIN_EDGE, width=0.6)
    p.rect((14.5, 3, 18, 13), fill=SKIN, radius=1.7, outline=SKIN_EDGE, width=0.6)
    p.rect((16, 12, 23, 15.5), fill=SKIN, radius=1.7, outline=SKIN_EDGE, width=0.6)
    heart(p, 5, 18.5, 1.4, RED)
    return p.done()


def t_badge(text, fill):
    p = Pen()
    p.rect((1, 4, 23, 20), fill=fill, radius=4, outline=(255, 255, 255, 255), width=0.8)
    p.text((12, 12), text, 11, WHITE)
    return p.done()


def t_no():
    return t_badge("NO", (210, 40, 40, 255))


def t_ok():
    return t_badge("OK", (40, 160, 70, 255))


PICTURES = [
    f_smile, f_pout, f_lust, f_daze, f_proud, f_tears, f_shy, f_zip, f_sleep, f_wail,
    f_awkward, f_angry, f_naughty, f_grin, f_surprised, f_sad, f_cool, f_cold_sweat, f_crazy, f_vomit,
    f_snicker, f_cute, f_eyeroll, f_arrogant, f_hungry, f_sleepy, f_terrified, f_sweat, f_silly, f_soldier,
    f_struggle, f_curse, f_question, f_shush, f_dizzy, f_torment, f_unlucky, f_skull, f_hit, f_bye,
    f_wipe, f_pick, f_applause, f_embarrassed, f_evil, f_hmph_left, f_hmph_right, f_yawn, f_contempt, f_aggrieved,
    f_almost_cry, f_sinister, f_kiss, f_scared, f_pitiful, t_cleaver, t_watermelon, t_beer, t_basketball, t_pingpong,
    t_coffee, t_rice, t_pig, t_rose, lambda: t_rose(True), t_lips, t_heart, t_broken_heart, t_cake, t_lightning,
    t_bomb, t_dagger, t_football, t_ladybug, t_poop, t_moon, t_sun, t_gift, t_hug, t_strong,
    t_weak, t_handshake, t_victory, t_salute, t_beckon, t_fist, t_pinky, t_love_you, t_no, t_ok,
]
assert len(PICTURES) == 90


def picture(index):
    """Emotion `index` as a 24 x 24 RGBA picture."""
    return PICTURES[index]()
