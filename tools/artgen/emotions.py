"""Chat pictures: emotion faces and the chat panel's small button strips."""
from PIL import Image, ImageDraw

import paint
import theme
import widgets

EYES = ("dot", "happy", "wide", "wink", "sleepy", "heart")
MOUTHS = ("smile", "grin", "open", "flat", "frown")
COUNT = len(EYES) * len(MOUTHS)

SKIN = ((255, 214, 64), (255, 190, 120), (250, 160, 150), (180, 220, 120), (150, 200, 240))


def _face(index):
    eyes = EYES[index // len(MOUTHS)]
    mouth = MOUTHS[index % len(MOUTHS)]
    n = paint.SS * 2
    s = 24 * n
    big = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    fill = SKIN[index % len(SKIN)]
    d.ellipse((1 * n, 1 * n, 23 * n, 23 * n), fill=paint.shade(fill, 0.7) + (255,))
    d.ellipse((2 * n, 2 * n, 22 * n, 22 * n), fill=fill + (255,))
    shine = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    ImageDraw.Draw(shine).ellipse((6 * n, 3 * n, 14 * n, 8 * n), fill=(255, 255, 255, 90))
    big.alpha_composite(shine)
    ink = (60, 36, 20, 255)
    w = int(1.6 * n)
    for cx in (8.5 * n, 15.5 * n):
        cy = 10 * n
        if eyes == "dot":
            d.ellipse((cx - 1.5 * n, cy - 1.8 * n, cx + 1.5 * n, cy + 1.8 * n), fill=ink)
        elif eyes == "happy":
            d.arc((cx - 2.5 * n, cy - 1 * n, cx + 2.5 * n, cy + 3 * n), 200, 340, fill=ink, width=w)
        elif eyes == "wide":
            d.ellipse((cx - 2.5 * n, cy - 2.5 * n, cx + 2.5 * n, cy + 2.5 * n), fill=(255, 255, 255, 255), outline=ink, width=n)
            d.ellipse((cx - 1 * n, cy - 1 * n, cx + 1 * n, cy + 1 * n), fill=ink)
        elif eyes == "wink":
            if cx < 12 * n:
                d.ellipse((cx - 1.5 * n, cy - 1.8 * n, cx + 1.5 * n, cy + 1.8 * n), fill=ink)
            else:
                d.line((cx - 2.5 * n, cy, cx + 2.5 * n, cy), fill=ink, width=w)
        elif eyes == "sleepy":
            d.line((cx - 2.5 * n, cy + 0.5 * n, cx + 2.5 * n, cy + 0.5 * n), fill=ink, width=w)
        elif eyes == "heart":
            r = 1.4 * n
            red = (220, 30, 60, 255)
            d.ellipse((cx - 2 * r, cy - r, cx, cy + r), fill=red)
            d.ellipse((cx, cy - r, cx + 2 * r, cy + r), fill=red)
            d.polygon(((cx - 2 * r, cy + 0.2 * r), (cx + 2 * r, cy + 0.2 * r), (cx, cy + 2.6 * r)), fill=red)
    box = (7 * n, 12 * n, 17 * n, 19 * n)
    if mouth == "smile":
        d.arc(box, 20, 160, fill=ink, width=w)
    elif mouth == "grin":
        d.chord(box, 0, 180, fill=(120, 30, 20, 255))
        d.chord((8 * n, 15.5 * n, 16 * n, 19 * n), 180, 360, fill=(250, 120, 120, 255))
    elif mouth == "open":
        d.ellipse((10 * n, 14 * n, 14 * n, 19 * n), fill=(120, 30, 20, 255))
    elif mouth == "flat":
        d.line((8.5 * n, 16.5 * n, 15.5 * n, 16.5 * n), fill=ink, width=w)
    elif mouth == "frown":
        d.arc((7 * n, 15 * n, 17 * n, 21 * n), 200, 340, fill=ink, width=w)
    return big.resize((24, 24), Image.LANCZOS)


def emotion_strip():
    return widgets.strip([paint.key_onto(_face(i), theme.CARD_MEAN) for i in range(COUNT)])


def _icon_button(size, look, draw_glyph):
    w, h = size
    tops = {"normal": ((40, 130, 150), (10, 76, 92)), "hover": ((70, 170, 190), (20, 100, 118)),
            "pressed": ((8, 60, 74), (30, 110, 128)), "disabled": ((150, 160, 160), (110, 120, 120))}
    top, bottom = tops[look]
    f = paint.panel(size, 4, top, bottom, border=theme.FRAME_EDGE)
    n = paint.SS
    big = Image.new("RGBA", (w * n, h * n), (0, 0, 0, 0))
    ink = (200, 206, 206, 255) if look == "disabled" else (255, 255, 255, 255)
    draw_glyph(ImageDraw.Draw(big), w * n, h * n, n, ink, n if look == "pressed" else 0)
    f.alpha_composite(big.resize(size, Image.LANCZOS))
    return paint.key_onto(f, theme.PLATE)


def _shout(d, w, h, n, ink, o):
    d.polygon(((4 * n + o, 8 * n + o), (8 * n + o, 8 * n + o), (13 * n + o, 4 * n + o),
               (13 * n + o, 15 * n + o), (8 * n + o, 11 * n + o), (4 * n + o, 11 * n + o)), fill=ink)
    d.arc((11 * n + o, 6 * n + o, 16 * n + o, 13 * n + o), 300, 60, fill=ink, width=n)


def _smile(d, w, h, n, ink, o):
    d.ellipse((3 * n + o, 3 * n + o, 15 * n + o, 15 * n + o), outline=ink, width=int(1.4 * n))
    d.ellipse((6.5 * n + o, 6.5 * n + o, 8 * n + o, 8.5 * n + o), fill=ink)
    d.ellipse((10 * n + o, 6.5 * n + o, 11.5 * n + o, 8.5 * n + o), fill=ink)
    d.arc((6 * n + o, 7 * n + o, 12 * n + o, 12.5 * n + o), 20, 160, fill=ink, width=n)


def _star(d, w, h, n, ink, o):
    import math
    cx, cy, r1, r2 = 9 * n + o, 9.5 * n + o, 6.5 * n, 2.8 * n
    pts = []
    for i in range(10):
        r = r1 if i % 2 == 0 else r2
        a = -math.pi / 2 + i * math.pi / 5
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    d.polygon(pts, fill=ink)


def chat_strip():
    frames = []
    for glyph in (_shout, _smile, _star):
        for look in widgets.STRIP_ORDER:
            frames.append(_icon_button((18, 19), look, glyph))
    return widgets.strip(frames)


def say_strip():
    frames = [paint.key_onto(widgets.face((37, 21), look, "发送", radius=5, text_px=12), theme.PLATE)
              for look in widgets.STRIP_ORDER]
    return widgets.strip(frames)
