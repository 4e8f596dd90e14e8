"""Clock digits, the move-number switch, button faces and small glyph strips."""
from PIL import Image, ImageDraw

import paint
import theme
from paint import FUCHSIA

# The four looks of a button, in the order of the face resources' digits:
# 1 normal, 2 pressed, 3 disabled, 4 pointer over it.
FACE_DIGITS = (("normal", 1), ("pressed", 2), ("disabled", 3), ("hover", 4))
# Image-list frames run normal, hover, pressed, disabled.
STRIP_ORDER = ("normal", "hover", "pressed", "disabled")

GAME_BUTTONS = (("KaiShi", "开始"), ("HeQi", "和棋"), ("JiaoHuan", "交换"),
                ("RenShu", "认输"), ("LiKai", "离开"), ("HuiQi", "悔棋"))


def digit_strip(glyph):
    """Eleven glyphs of equal width: 0 to 9 and a colon, keyed on the clock field."""
    gw, gh = glyph
    n = paint.SS
    big = Image.new("RGBA", (gw * 11 * n, gh * n), (0, 0, 0, 0))
    fnt = paint.font(int(gh * n * 1.02), face=1)
    for i, ch in enumerate("0123456789:"):
        box = (i * gw * n, 0, (i + 1) * gw * n, gh * n)
        paint.draw_text_centered(big, box, ch, fnt, theme.CLOCK_DIGIT + (255,),
                                 bold=n // 2, offset=(0, -n // 2))
    img = big.resize((gw * 11, gh), Image.LANCZOS)
    return paint.key_onto(img, theme.CLOCK_BG, threshold=80)


def step_switch(size, area, on):
    """The move-number switch: a pill with "手数" and a check box in its active
    area."""
    w, h = size
    x0, y0, x1, y1 = area
    # The active area may reach past the picture; the box stays inside the pill.
    x1, y1 = min(x1, w - h // 5), min(y1, h)
    pill = paint.panel((w, h), h // 2, (246, 242, 230), (210, 218, 208),
                       border=theme.CARD_BORDER, highlight=(255, 255, 255))
    fnt = paint.font(int(h * 0.42))
    paint.draw_text_centered(pill, (h // 3, 0, x0 - 2, h), "显示手数", fnt, (40, 62, 66, 255))
    side = min(x1 - x0 - 2, (y1 - y0) * 2 // 3)
    bx0 = x0 + (x1 - x0 - side) // 2
    by0 = (h - side) // 2
    box = paint.panel((side, side), 4, (255, 255, 255) if on else (236, 236, 232),
                      (226, 236, 226) if on else (200, 204, 200), border=(86, 110, 110))
    pill.alpha_composite(box, (bx0, by0))
    if on:
        n = paint.SS
        tick = Image.new("RGBA", (side * n, side * n), (0, 0, 0, 0))
        td = ImageDraw.Draw(tick)
        td.line(((side * 0.2 * n, side * 0.52 * n), (side * 0.42 * n, side * 0.74 * n),
                 (side * 0.8 * n, side * 0.26 * n)), fill=(20, 150, 60, 255),
                width=int(side * 0.16 * n), joint="curve")
        pill.alpha_composite(tick.resize((side, side), Image.LANCZOS), (bx0, by0))
    return paint.key_onto(pill, theme.BODY_BOTTOM)


def face(size, look, text, radius=7, text_px=None):
    """One look of a glossy button face, as RGBA."""
    top, bottom, ink = theme.BUTTON_FACES[look]
    w, h = size
    body = paint.panel(size, radius, top, bottom, border=paint.shade(bottom, 0.55),
                       highlight=None if look == "pressed" else paint.mix(top, (255, 255, 255), 0.6))
    if look != "pressed":
        gloss = Image.new("RGBA", size, (0, 0, 0, 0))
        ImageDraw.Draw(gloss).rounded_rectangle((2, 2, w - 3, h // 2), radius=radius - 2,
                                                fill=(255, 255, 255, 46))
        body.alpha_composite(gloss)
    if text:
        fnt = paint.font(text_px or int(h * 0.5))
        shift = (1, 1) if look == "pressed" else (0, 0)
        halo = None if look == "disabled" else paint.mix(top, (255, 255, 255), 0.5) + (255,)
        paint.draw_text_centered(body, (0, 0, w, h), text, fnt, ink + (255,), shadow=halo,
                                 offset=shift)
    return body


def game_button(text, look):
    """A 65 x 31 game button face; its cut corners carry the tray's colour."""
    return paint.opaque_on(face((65, 31), look, text, text_px=16), theme.TRAY)


def strip(frames):
    """Frames side by side in one picture, the image-list layout."""
    w = sum(f.width for f in frames)
    h = max(f.height for f in frames)
    out = Image.new("RGB", (w, h), FUCHSIA)
    x = 0
    for f in frames:
        out.paste(f, (x, 0))
        x += f.width
    return out


def text_button_strip():
    """Four 21 x 21 frames of the panels' text buttons; the button stretches the
    middle column, so each frame is a rounded face without a label."""
    return strip([paint.key_onto(face((21, 21), look, None, radius=6), theme.CARD_MEAN)
                  for look in STRIP_ORDER])


def close_strip():
    """Four 21 x 20 frames of the panels' close button."""
    frames = []
    for look in STRIP_ORDER:
        colours = {"normal": ((232, 110, 90), (176, 40, 24)), "hover": ((255, 150, 120), (212, 60, 36)),
                   "pressed": ((160, 40, 26), (208, 86, 64)), "disabled": ((200, 200, 198), (160, 160, 156))}
        top, bottom = colours[look]
        f = paint.panel((21, 20), 5, top, bottom, border=paint.shade(bottom, 0.6))
        n = paint.SS
        big = Image.new("RGBA", (21 * n, 20 * n), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        k = 5 * n
        cx, cy = 10.5 * n + (n if look == "pressed" else 0), 10 * n + (n if look == "pressed" else 0)
        for sign in (1, -1):
            d.line((cx - k, cy - sign * k, cx + k, cy + sign * k), fill=(255, 255, 255, 255),
                   width=int(2.2 * n))
        f.alpha_composite(big.resize((21, 20), Image.LANCZOS))
        frames.append(paint.key_onto(f, theme.TITLE_BOTTOM))
    return strip(frames)


def combo_glyph():
    """The 18 x 20 drop-down glyph of the chat input."""
    f = paint.panel((18, 20), 4, (30, 120, 140), (8, 70, 86), border=(4, 40, 50))
    d = ImageDraw.Draw(f)
    d.polygon(((5, 8), (13, 8), (9, 13)), fill=(240, 250, 250, 255))
    return paint.key_onto(f, theme.BODY_BOTTOM)
