"""Stones, result and request marks, the ready stamp and the stone cursors."""
import math

from PIL import Image, ImageDraw

import paint
import theme

BLACK, WHITE = 0, 1


def _stone_pixel(colour, nx, ny):
    diffuse, specular, nz = paint.sphere_light(nx, ny)
    if colour == BLACK:
        base = 18 + 70 * diffuse ** 3
        gloss = 235 * specular ** 40 + 40 * specular ** 6
        v = base + gloss
        return (v, v, v + 6)
    rim = 1.0 - nz
    base = 178 + 90 * diffuse - 28 * rim
    gloss = 40 * specular ** 30
    return (base + gloss, base + gloss - 2, base + gloss - 8)


def stone_rgba(size, colour, ring=None, tint=None):
    """A glossy stone with a soft shadow, as RGBA.

    `ring` is an (RGB, width) ring round the stone (the winning and the forbidden
    pattern); `tint` an (RGB, amount) colour the stone's face is washed with. Both
    leave the middle clear for a move number.
    The stone's centre is the picture's middle pixel, which the board puts on the
    intersection.
    """
    c = size / 2.0
    r = size / 2.0 - 1.6
    shadow_dx, shadow_dy, blur = 0.9, 1.4, 1.3
    img = Image.new("RGBA", (size, size))
    px = img.load()
    n = paint.SS
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0.0
            shadow = 0.0
            for sy in range(n):
                for sx in range(n):
                    fx = x + (sx + 0.5) / n - c
                    fy = y + (sy + 0.5) / n - c
                    d = math.hypot(fx, fy)
                    if d <= r:
                        rgb = _stone_pixel(colour, fx / r, fy / r)
                        for i in range(3):
                            acc[i] += rgb[i]
                        cover += 1
                    ds = math.hypot(fx - shadow_dx, fy - shadow_dy)
                    shadow += max(0.0, min(1.0, (r + 0.6 - ds) / blur + 0.5))
            cover /= n * n
            shadow = 0.55 * shadow / (n * n)
            if cover > 0:
                rgb = [v / (cover * n * n) for v in acc]
                if tint is not None:
                    rgb = [rgb[i] + (tint[0][i] - rgb[i]) * tint[1] for i in range(3)]
            else:
                rgb = [0, 0, 0]
            alpha = cover + (1 - cover) * shadow
            if alpha <= 0:
                px[x, y] = (0, 0, 0, 0)
                continue
            # Premultiplied stone over a black shadow, back to straight alpha.
            out = [rgb[i] * cover / alpha for i in range(3)]
            px[x, y] = tuple(int(paint.clamp(v)) for v in out) + (int(round(alpha * 255)),)
    if ring is not None:
        big = Image.new("RGBA", (size * n, size * n), (0, 0, 0, 0))
        d = ImageDraw.Draw(big)
        rgb, width = ring
        rr = (r - width / 2.0 + 0.3) * n
        d.ellipse((c * n - rr, c * n - rr, c * n + rr, c * n + rr), outline=rgb + (255,),
                  width=int(width * n))
        img = Image.alpha_composite(img, big.resize((size, size), Image.LANCZOS))
    return img


GOLD = (255, 196, 30)
RED = (226, 32, 24)


def stone(size, colour):
    return paint.key_onto(stone_rgba(size, colour), theme.WOOD_MEAN)


def win_stone(size, colour):
    return paint.key_onto(stone_rgba(size, colour, ring=(GOLD, 2.2 if size > 28 else 1.8)),
                          theme.WOOD_MEAN)


def loss_stone(size, colour):
    tint = (RED, 0.22 if colour == BLACK else 0.18)
    return paint.key_onto(stone_rgba(size, colour, ring=(RED, 2.6 if size > 28 else 2.0), tint=tint),
                          theme.WOOD_MEAN)


def _badge(size, text, top, bottom, fg, ground, radius=None, text_px=None):
    """A round (or rounded) glossy badge with a short label, keyed on `ground`."""
    w, h = size
    radius = min(w, h) // 2 if radius is None else radius
    body = paint.panel(size, radius, top, bottom, border=paint.shade(bottom, 0.6))
    gloss = Image.new("RGBA", size, (0, 0, 0, 0))
    gd = ImageDraw.Draw(gloss)
    gd.ellipse((w * 0.12, 1, w * 0.88, h * 0.5), fill=(255, 255, 255, 60))
    mask = paint.rounded_mask(size, radius, inset=1)
    body.alpha_composite(Image.composite(gloss, Image.new("RGBA", size, (0, 0, 0, 0)), mask))
    fnt = paint.font(text_px or int(h * 0.62))
    paint.draw_text_centered(body, (0, 0, w, h), text, fnt, fg + (255,),
                             shadow=paint.shade(bottom, 0.45) + (255,))
    return paint.key_onto(body, ground)


def result_win():
    return _badge((32, 32), "胜", (255, 110, 80), (190, 20, 16), (255, 236, 140), theme.CARD_MEAN)


def result_lose():
    return _badge((32, 32), "负", (150, 170, 190), (60, 76, 96), (240, 244, 248), theme.CARD_MEAN)


def result_draw():
    return _badge((32, 32), "和", (120, 210, 140), (26, 120, 60), (255, 255, 255), theme.CARD_MEAN)


def undo_request():
    return _badge((49, 30), "悔棋", (255, 196, 90), (204, 112, 10), (255, 255, 255),
                  theme.CARD_MEAN, radius=9, text_px=16)


def ready_stamp():
    """A red seal "准备" stamped on the board; the wood shows inside the frame."""
    w, h = 65, 31
    n = paint.SS
    big = Image.new("RGBA", (w * n, h * n), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    seal = (214, 30, 24, 255)
    d.rounded_rectangle((1 * n, 1 * n, (w - 1) * n - 1, (h - 1) * n - 1), radius=6 * n,
                        outline=seal, width=int(2.2 * n))
    d.rounded_rectangle((4 * n, 4 * n, (w - 4) * n - 1, (h - 4) * n - 1), radius=4 * n,
                        outline=seal, width=n)
    img = big.resize((w, h), Image.LANCZOS)
    paint.draw_text_centered(img, (0, 0, w, h), "准备", paint.font(18), (206, 26, 20, 255),
                             bold=1)
    return paint.key_onto(img, theme.WOOD_MEAN, threshold=96)


def cursor_stone(colour):
    """A 32 x 32 RGBA cursor: a slightly translucent stone whose centre is the
    hot spot (16, 14)."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    st = stone_rgba(25, colour)
    alpha = st.getchannel("A").point(lambda a: int(a * 0.88))
    st.putalpha(alpha)
    img.alpha_composite(st, (16 - 12, 14 - 12))
    return img


def forbidden_mark(size):
    """A small red cross over a point forbidden for black: two crossed strokes,
    with a light rim so that it reads on the grid lines of the wood."""
    n = paint.SS
    big = Image.new("RGBA", (size * n, size * n), (0, 0, 0, 0))
    d = ImageDraw.Draw(big)
    lo, hi = 1.5 * n, (size - 1.5) * n - 1
    for width, colour in ((3.6, (255, 236, 220, 210)), (2.0, (214, 24, 20, 255))):
        d.line((lo, lo, hi, hi), fill=colour, width=int(width * n))
        d.line((lo, hi, hi, lo), fill=colour, width=int(width * n))
    img = big.resize((size, size), Image.LANCZOS)
    return paint.key_onto(img, theme.WOOD_MEAN, threshold=100)
