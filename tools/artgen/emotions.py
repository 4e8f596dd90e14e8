"""Chat pictures: emotion faces and the chat panel's small button strips."""
from PIL import Image, ImageDraw

import faces
import paint
import theme
import widgets

COUNT = len(faces.PICTURES)

# The colour the pictures mostly stand on: the chat view's teal.
GROUND = (6, 144, 170)


def emotion_strip():
    return widgets.strip([paint.key_onto(faces.picture(i), GROUND) for i in range(COUNT)])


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
