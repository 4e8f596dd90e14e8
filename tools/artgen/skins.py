"""Panel skins, the right-hand column and the title-area buttons of the window."""
from PIL import Image, ImageDraw

import paint
import theme
import widgets


def _skin(size, band, body_top, body_bottom, radius=8):
    """A rounded skin with a title band of height `band`; outside it is fuchsia so
    that the panel's window region cuts the corners. Rows below the band are flat,
    so the stretch row repeats cleanly."""
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    body = paint.vgradient((w, h), body_top, body_bottom).convert("RGBA")
    if band:
        body.paste(paint.vgradient((w, band), (30, 116, 136), theme.TITLE_BOTTOM), (0, 0))
        ImageDraw.Draw(body).line((0, band, w, band), fill=theme.FRAME_EDGE + (255,))
    img.paste(body, (0, 0), paint.rounded_mask(size, radius))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, outline=theme.FRAME_EDGE + (255,))
    # Drawn opaque: a translucent line here would read as a cut-out after keying.
    d.rounded_rectangle((1, 1, w - 2, h - 2), radius=radius - 1,
                        outline=paint.mix(theme.BODY_LINE, (255, 255, 255), 0.2) + (255,))
    return img


def dialog_skin():
    """The confirmation dialog, 273 x 129, stretched round (77, 52)."""
    img = _skin((273, 129), 30, (250, 246, 236), (250, 246, 236))
    return paint.key_onto(img, theme.BODY_BOTTOM, threshold=128)


def panel_skin():
    """The option, action-editor, events and advice panels, 250 x 200, stretched
    round (125, 100)."""
    img = _skin((250, 200), 30, (244, 242, 232), (244, 242, 232))
    return paint.key_onto(img, theme.BODY_BOTTOM, threshold=128)


def menu_skin():
    """The user menu, 96 x 64, stretched round (48, 32)."""
    img = _skin((96, 64), 0, (248, 246, 238), (248, 246, 238), radius=5)
    return paint.key_onto(img, theme.BODY_BOTTOM, threshold=128)


def user_list_skin(size):
    """Skin of the user list in the right-hand column."""
    img = _skin(size, 22, theme.PLATE, theme.PLATE, radius=6)
    return paint.key_onto(img, theme.PLATE, threshold=128)


def chat_skin(size):
    """Skin of the chat panel: title band, view and the input strip at the bottom."""
    w, h = size
    img = _skin(size, 30, (10, 82, 100), (10, 82, 100), radius=6)
    d = ImageDraw.Draw(img)
    d.rectangle((2, h - 36, w - 3, h - 3), fill=(8, 62, 76, 255))
    d.line((2, h - 37, w - 3, h - 37), fill=theme.FRAME_EDGE + (255,))
    return paint.key_onto(img, theme.PLATE, threshold=128)


def column_image(size):
    """Background of the right-hand column: the user-information card on top."""
    w, h = size
    img = paint.vgradient(size, (10, 74, 90), (6, 46, 58))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((4, 4, w - 5, 92), radius=6, fill=(6, 44, 56), outline=theme.BODY_LINE)
    d.rounded_rectangle((17, 26, 70, 79), radius=3, fill=(20, 60, 72), outline=(90, 140, 150))
    return img


# Title-area buttons: component name, size, glyph or label.
TITLE_BUTTONS = (
    ("PicButtonLogo", (32, 30), "logo"),
    ("PicButtonMain", (36, 14), "主页"),
    ("PicButtonSetup", (72, 26), "设置"),
    ("PicButtonTopic", (72, 26), "主题"),
    ("PicButtonScreen", (72, 26), "截图"),
    ("PicButtonAdvice", (72, 26), "反馈"),
    ("PicButtonHelp", (26, 22), "?"),
    ("PicButtonMin", (26, 22), "min"),
    ("PicButtonMax", (26, 22), "max"),
    ("PicButtonRestore", (26, 22), "restore"),
    ("PicButtonClose", (26, 22), "close"),
    ("PicButtonTip", (26, 22), "tip"),
)


def _glyph(big, kind, n, colour):
    d = ImageDraw.Draw(big)
    w, h = big.size
    cx, cy = w / 2, h / 2
    k = 4.5 * n
    lw = int(2 * n)
    if kind == "close":
        for s in (1, -1):
            d.line((cx - k, cy - s * k, cx + k, cy + s * k), fill=colour, width=lw)
    elif kind == "min":
        d.line((cx - k, cy + k * 0.7, cx + k, cy + k * 0.7), fill=colour, width=lw)
    elif kind == "max":
        d.rectangle((cx - k, cy - k, cx + k, cy + k), outline=colour, width=lw)
    elif kind == "restore":
        d.rectangle((cx - k + 2 * n, cy - k - n, cx + k + n, cy + k - 2 * n), outline=colour, width=lw // 2)
        d.rectangle((cx - k - n, cy - k + 2 * n, cx + k - 2 * n, cy + k + n), outline=colour, width=lw)
    elif kind == "tip":
        d.ellipse((cx - k, cy - k, cx + k, cy + k), outline=colour, width=lw)
        d.line((cx, cy - n, cx, cy + k * 0.6), fill=colour, width=lw)
        d.ellipse((cx - n, cy - k * 0.75, cx + n, cy - k * 0.35), fill=colour)


def title_button(name, size, label, look):
    """One look of a title-area button as RGBA; the flat title band colour sits
    under its transparent pixels, so it also looks right drawn without alpha."""
    w, h = size
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    if look in ("hover", "pressed") and label != "logo":
        fill = (255, 255, 255, 46) if look == "hover" else (0, 0, 0, 70)
        pill = Image.new("RGBA", size, fill)
        img.paste(pill, (0, 0), paint.rounded_mask(size, min(6, h // 2)))
    ink = {"normal": (236, 246, 248), "hover": (255, 255, 255), "pressed": (210, 228, 232),
           "disabled": (110, 150, 160)}[look]
    shift = 1 if look == "pressed" else 0
    n = paint.SS
    if label == "logo":
        from pieces import stone_rgba
        b = stone_rgba(22, 0)
        wst = stone_rgba(22, 1)
        if look == "disabled":
            b, wst = b.convert("LA").convert("RGBA"), wst.convert("LA").convert("RGBA")
        glow = Image.new("RGBA", size, (255, 220, 140, 70 if look == "hover" else 0))
        img.paste(glow, (0, 0), paint.rounded_mask(size, 8))
        img.alpha_composite(wst, (w - 23 + shift, 6 + shift))
        img.alpha_composite(b, (2 + shift, 2 + shift))
    elif label in ("close", "min", "max", "restore", "tip"):
        big = Image.new("RGBA", (w * n, h * n), (0, 0, 0, 0))
        _glyph(big, label, n, ink + (255,))
        img.alpha_composite(big.resize(size, Image.LANCZOS), (shift, shift))
    else:
        px = 14 if h >= 20 else 11
        if len(label) == 1:
            px = 16
        paint.draw_text_centered(img, (0, 0, w, h), label, paint.font(px), ink + (255,),
                                 shadow=(4, 30, 40, 255) if look != "disabled" else None,
                                 offset=(shift, shift))
    return paint.opaque_on(img, theme.TITLE)


def title_button_faces():
    """Every title button's four faces: (resource name, picture)."""
    out = []
    for name, size, label in TITLE_BUTTONS:
        for look, digit in widgets.FACE_DIGITS:
            out.append((f"VIVUVADED_{name.upper()}{digit}", title_button(name, size, label, look)))
    return out


def header_back():
    """Background of the user list's column header, stretched over each column."""
    img = paint.vgradient((16, 20), (40, 128, 148), (8, 62, 78))
    ImageDraw.Draw(img).line((0, 0, 15, 0), fill=(90, 170, 186))
    return img


def header_splitter():
    """Separator between two header columns: a dark line beside a light one, on the
    header's own gradient."""
    img = paint.vgradient((2, 20), (40, 128, 148), (8, 62, 78))
    d = ImageDraw.Draw(img)
    d.line((0, 3, 0, 16), fill=theme.FRAME_EDGE)
    d.line((1, 3, 1, 16), fill=(70, 150, 166))
    return img
