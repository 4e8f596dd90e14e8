"""Window and board backgrounds."""
import math

from PIL import Image, ImageDraw, ImageOps

import paint
import theme
from layouts import STARS, COLUMN
from paint import FUCHSIA


def _glow(img, centre, radius, colour, strength):
    """Lightens `img` softly round `centre`, fading out at `radius`."""
    w, h = img.size
    cx, cy = centre
    ring = Image.radial_gradient("L").resize((2 * radius, 2 * radius), Image.BICUBIC)
    mask = Image.new("L", (w, h), 255)
    mask.paste(ring, (cx - radius, cy - radius))
    mask = mask.point(lambda v: int((255 - v) * strength))
    img.paste(Image.new("RGB", (w, h), colour), (0, 0), mask)


def _body(size, title_height, seed, glow_centre=None):
    """The teal body with its title band, a faint weave and a soft glow."""
    w, h = size
    img = paint.vgradient(size, theme.BODY_TOP, theme.BODY_BOTTOM)
    weave = paint.noise((w // 6 + 1, h // 6 + 1), seed, 118, 138).resize(size, Image.BICUBIC)
    img = Image.blend(img, Image.merge("RGB", (weave, weave, weave)), 0.06)
    centre = glow_centre or (w // 2, h // 2)
    _glow(img, centre, max(w, h) * 3 // 5, (46, 140, 158), 0.45)
    # The band is flat where the title buttons sit, so their faces match it in
    # both modes.
    img.paste(theme.TITLE, (0, 0, w, title_height))
    d = ImageDraw.Draw(img)
    d.line((0, title_height - 1, w, title_height - 1), fill=theme.TITLE_BOTTOM)
    d.line((0, title_height, w, title_height), fill=theme.BODY_LINE)
    d.line((0, title_height + 1, w, title_height + 1), fill=theme.FRAME_EDGE)
    d.line((12, 1, w - 13, 1), fill=paint.mix(theme.TITLE, (255, 255, 255), 0.3))
    return img


def _frame(img, keyed, radius=10):
    """Rounds the outer corners and draws the window edge. Keyed frames get the
    transparent colour outside the corners, so that the window region cuts them."""
    w, h = img.size
    mask = paint.rounded_mask((w, h), radius)
    outside = Image.new("RGB", (w, h), FUCHSIA if keyed else theme.FRAME_EDGE)
    if keyed:
        hard = mask.point(lambda a: 255 if a >= 128 else 0)
        outside.paste(img, (0, 0), hard)
    else:
        outside.paste(img, (0, 0), mask)
    d = ImageDraw.Draw(outside)
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=radius, outline=theme.FRAME_EDGE)
    return outside


def window_background(size, title_height, seed=11):
    """The window background: its fuchsia outside shapes the window."""
    w, h = size
    # The glow sits behind the board, as on the board panel's own background.
    img = _body(size, title_height, seed, (510, 337) if w > COLUMN[0] + COLUMN[2] else (372, 257))
    if w > COLUMN[0] + COLUMN[2]:
        x, y, cw, ch = COLUMN
        sh = paint.soft_shadow(size, (x - 2, y - 1, x + cw + 3, y + ch + 3), 6, 3, 0.55)
        img = Image.alpha_composite(img.convert("RGBA"), sh).convert("RGB")
        ImageDraw.Draw(img).rounded_rectangle((x - 1, y - 1, x + cw, y + ch), radius=6,
                                              fill=theme.PLATE, outline=theme.BODY_LINE)
    return _frame(img, keyed=True)


# Second board look: a darker walnut with a wider, calmer grain, still light enough
# for the black grid, the black stones and the black coordinate labels.
WALNUT = ((128, 80, 44), (170, 112, 64), (204, 150, 96))
WALNUT_RINGS = 0.065


def wood(size, seed, palette=None, rings=0.11):
    """A warm, quiet wood texture with horizontal grain; `rings` sets how close the
    grain lines run."""
    dark, mid, light = palette or (theme.WOOD_DARK, theme.WOOD_MID, theme.WOOD_LIGHT)
    w, h = size
    coarse = paint.noise((w // 90 + 3, h // 3 + 2), seed).resize(size, Image.BICUBIC)
    fine = paint.noise((w // 7 + 2, h + 2), seed + 1).resize(size, Image.BICUBIC)
    warp = paint.noise((4, 6), seed + 2).resize(size, Image.BICUBIC)
    cp, fp, wp = coarse.load(), fine.load(), warp.load()
    grain = Image.new("L", size)
    gp = grain.load()
    for y in range(h):
        for x in range(w):
            ring = math.sin(y * rings + wp[x, y] * 0.045 + x * 0.004)
            v = 0.5 * cp[x, y] + 0.22 * fp[x, y] + 34 * ring + 36
            gp[x, y] = int(paint.clamp(v))
    grain = ImageOps.autocontrast(grain, cutoff=1).point(lambda v: 40 + v * 0.7)
    return ImageOps.colorize(grain, black=dark, white=light, mid=mid)


def _aa_disc(img, cx, cy, r, colour):
    x0, y0 = int(cx - r) - 2, int(cy - r) - 2
    size = (int(2 * r) + 5, int(2 * r) + 5)
    m = paint.ellipse_mask(size, (cx - r - x0, cy - r - y0, cx + r - x0, cy + r - y0))
    img.paste(Image.new("RGB", size, colour), (x0, y0), m)


def wood_rect(layout):
    """The wooden board: the board rectangle, widened on the left and top so that
    the margin round the grid matches the label side."""
    left_line, top_line = layout.grid_point(0, 0)
    right, bottom = layout.board_rect[2], layout.board_rect[3]
    margin = right - layout.grid_point(14, 0)[0]
    return (left_line - margin + 4, top_line - margin + 4, right, bottom)


def _board(img, layout, seed, palette, rings):
    x0, y0, x1, y1 = wood_rect(layout)
    sh = paint.soft_shadow(img.size, (x0 + 2, y0 + 4, x1 + 4, y1 + 6), 6, 5, 0.7)
    base = Image.alpha_composite(img.convert("RGBA"), sh).convert("RGB")
    img.paste(base)
    board = wood((x1 - x0, y1 - y0), seed, palette, rings)
    mask = paint.rounded_mask(board.size, 5)
    img.paste(board, (x0, y0), mask)
    d = ImageDraw.Draw(img)
    dark, _, light = palette or (theme.WOOD_DARK, theme.WOOD_MID, theme.WOOD_LIGHT)
    d.rounded_rectangle((x0, y0, x1 - 1, y1 - 1), radius=5, outline=paint.shade(dark, 0.7))
    d.line((x0 + 5, y0 + 1, x1 - 6, y0 + 1), fill=paint.mix(light, (255, 255, 255), 0.4))
    d.line((x0 + 1, y0 + 5, x0 + 1, y1 - 6), fill=paint.mix(light, (255, 255, 255), 0.25))
    # The grid: lines through the cell centres; the outer square two pixels wide.
    first, last = layout.grid_point(0, 0), layout.grid_point(14, 14)
    for i in range(15):
        gx, gy = layout.grid_point(i, i)
        d.line((gx, first[1], gx, last[1]), fill=theme.GRID)
        d.line((first[0], gy, last[0], gy), fill=theme.GRID)
    d.rectangle((first[0] - 1, first[1] - 1, last[0] + 1, last[1] + 1), outline=theme.GRID)
    r = 3.4 if layout.cell > 30 else 2.8
    for sx, sy in STARS:
        gx, gy = layout.grid_point(sx, sy)
        _aa_disc(img, gx + 0.5, gy + 0.5, r, theme.GRID)


def _seat_card(img, layout, seat, box):
    x0, y0, x1, y1 = box
    sh = paint.soft_shadow(img.size, (x0 + 1, y0 + 3, x1 + 2, y1 + 4), 8, 3, 0.6)
    img.paste(Image.alpha_composite(img.convert("RGBA"), sh).convert("RGB"))
    card = paint.panel((x1 - x0, y1 - y0), 8, theme.CARD_TOP, theme.CARD_BOTTOM,
                       border=theme.CARD_BORDER, highlight=(255, 255, 255))
    img.paste(card, (x0, y0), card)
    d = ImageDraw.Draw(img)
    a = layout.avatar_size
    ax, ay = seat.avatar
    d.rounded_rectangle((ax - 4, ay - 4, ax + a + 3, ay + a + 3), radius=4,
                        fill=(206, 214, 210), outline=(120, 136, 136))
    d.rectangle((ax - 1, ay - 1, ax + a, ay + a), outline=(168, 180, 178))
    nx, ny = seat.name
    name_h = 16 if layout.cell > 30 else 14
    cw, ch = layout.clock_size
    gx, gy = seat.game_clock
    my = seat.move_clock[1]
    if layout.level_labels:
        # The level line under the name runs down to the clocks: one plate holds the
        # name, the level and the clocks, and the captions stand left of it.
        d.rounded_rectangle((nx - 3, ny - 2, max(nx + layout.name_width + 2, gx + cw + 3), my + ch + 2),
                            radius=4, fill=theme.PLATE)
        captions = (x0 + 4, nx - 5)
    else:
        d.rounded_rectangle((nx - 3, ny - 2, nx + layout.name_width + 2, ny + name_h), radius=4,
                            fill=theme.PLATE)
        captions = (x0 + 4, gx - 6)
    d.rounded_rectangle((gx - 4, gy - 3, gx + cw + 3, my + ch + 2), radius=4,
                        fill=theme.CLOCK_BG, outline=(90, 112, 112))
    size = 12 if layout.cell > 30 else 10
    fnt = paint.font(size)
    for text, top in (("局时", gy), ("步时", my)):
        paint.draw_text_centered(img, (captions[0], top, captions[1], top + ch), text, fnt, (54, 74, 76))


def seat_cards(layout):
    """Boxes of the two seat cards: they hold every seat picture and label."""
    boxes = []
    for seat in (layout.other, layout.own):
        cw, ch = layout.clock_size
        top = min(seat.colour[1], seat.result[1]) - (8 if layout.cell > 30 else 5)
        bottom = seat.move_clock[1] + ch + (12 if layout.cell > 30 else 7)
        left = seat.colour[0] - (24 if layout.cell > 30 else 17)
        # The undo-request mark (49 wide) is the widest picture at the result point.
        right = max(seat.result[0] + 49, seat.game_clock[0] + cw) + (9 if layout.cell > 30 else 6)
        boxes.append((left, top, right, bottom))
    return boxes


def button_tray(layout):
    pos = layout.buttons()
    xs = [p[0] for p in pos.values()]
    ys = [p[1] for p in pos.values()]
    pad = 8 if layout.cell > 30 else 5
    return (min(xs) - pad, min(ys) - pad, max(xs) + 65 + pad, max(ys) + 31 + pad)


def board_background(layout, seed=23, wood_seed=5, palette=None, rings=0.11):
    """The board panel's background: the window's body with the wooden board, the
    two seat cards and the tray of the game buttons drawn in place."""
    x0, y0, x1, y1 = layout.board_rect
    img = _body(layout.size, layout.title_height, seed, ((x0 + x1) // 2, (y0 + y1) // 2))
    _board(img, layout, wood_seed, palette, rings)
    for seat, box in zip((layout.other, layout.own), seat_cards(layout)):
        _seat_card(img, layout, seat, box)
    x0, y0, x1, y1 = button_tray(layout)
    ImageDraw.Draw(img).rounded_rectangle((x0, y0, x1, y1), radius=8, fill=theme.TRAY,
                                          outline=theme.TRAY_BORDER)
    return _frame(img, keyed=False)
