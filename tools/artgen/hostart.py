"""Pictures of the stand-in host: face pictures in Face/Big and Face/Small, and
the strip of user icons behind its image list."""
import colorsys

from PIL import Image, ImageDraw

import paint
import theme

FACE_COUNT = 16
ICON_SIZE = 48


def _person(size, index):
    """A friendly head-and-shoulders portrait, varied by `index`."""
    n = paint.SS
    s = size * n
    big = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    hue = (index * 0.382) % 1.0
    bg = tuple(int(v * 255) for v in colorsys.hsv_to_rgb(hue, 0.35, 0.92))
    shirt = tuple(int(v * 255) for v in colorsys.hsv_to_rgb((hue + 0.5) % 1.0, 0.65, 0.75))
    hair = ((40, 28, 20), (90, 56, 30), (20, 20, 24), (150, 100, 50), (180, 170, 160))[index % 5]
    skin = ((255, 220, 190), (236, 190, 150), (200, 150, 110))[index % 3]
    d.rounded_rectangle((0, 0, s - 1, s - 1), radius=s // 6, fill=bg + (255,))
    d.ellipse((s * 0.14, s * 0.66, s * 0.86, s * 1.25), fill=shirt + (255,))
    d.ellipse((s * 0.28, s * 0.2, s * 0.72, s * 0.68), fill=skin + (255,))
    style = index % 4
    if style == 0:
        d.chord((s * 0.26, s * 0.14, s * 0.74, s * 0.5), 180, 360, fill=hair + (255,))
    elif style == 1:
        d.pieslice((s * 0.24, s * 0.14, s * 0.76, s * 0.7), 170, 370, fill=hair + (255,))
        d.ellipse((s * 0.3, s * 0.3, s * 0.7, s * 0.68), fill=skin + (255,))
    elif style == 2:
        d.ellipse((s * 0.26, s * 0.12, s * 0.74, s * 0.4), fill=hair + (255,))
    else:
        d.rectangle((s * 0.26, s * 0.16, s * 0.74, s * 0.3), fill=hair + (255,))
    ink = (50, 34, 26, 255)
    for ex in (0.41, 0.59):
        d.ellipse((s * (ex - 0.03), s * 0.42, s * (ex + 0.03), s * 0.48), fill=ink)
    d.arc((s * 0.41, s * 0.46, s * 0.59, s * 0.6), 20, 160, fill=ink, width=max(1, n))
    return big.resize((size, size), Image.LANCZOS)


def face(size, index):
    """A face picture: opaque, for the board's avatars."""
    img = Image.new("RGB", (size, size), theme.CARD_MEAN)
    p = _person(size, index)
    img.paste(p, (0, 0), p)
    return img


def user_icon_strip():
    """User icons side by side on the transparent colour fuchsia, as the host's
    image list loads them with that colour as its mask."""
    out = Image.new("RGB", (ICON_SIZE * FACE_COUNT, ICON_SIZE), paint.FUCHSIA)
    for i in range(FACE_COUNT):
        out.paste(paint.key_onto(_person(ICON_SIZE, i), (10, 74, 90), threshold=128), (i * ICON_SIZE, 0))
    return out
