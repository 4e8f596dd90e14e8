"""Small drawing helpers shared by every picture of the generator.

Everything here is deterministic: noise comes from seeded generators, never from
Pillow's own random effects, so two runs write the same bytes.
"""
import math
import random

from PIL import Image, ImageDraw, ImageFilter, ImageFont

FONT_FILE = "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"
FUCHSIA = (255, 0, 255)

# Supersampling factor for anti-aliased shapes.
SS = 4


def font(size, face=0):
    """The CJK font in pixel size `size` (face 0: Zen Hei, 1: Zen Hei Mono)."""
    return ImageFont.truetype(FONT_FILE, size, index=face)


def clamp(v, lo=0, hi=255):
    return lo if v < lo else hi if v > hi else v


def mix(a, b, t):
    """Colour a blended toward b by t (0..1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def shade(c, f):
    """Colour c scaled by f and clamped."""
    return tuple(clamp(int(round(x * f))) for x in c[:3])


def vgradient(size, top, bottom):
    """An RGB image whose colour runs from `top` to `bottom`."""
    w, h = size
    col = Image.new("RGB", (1, h))
    for y in range(h):
        col.putpixel((0, y), mix(top, bottom, y / max(1, h - 1)))
    return col.resize((w, h), Image.NEAREST)


def hgradient(size, left, right):
    w, h = size
    row = Image.new("RGB", (w, 1))
    for x in range(w):
        row.putpixel((x, 0), mix(left, right, x / max(1, w - 1)))
    return row.resize((w, h), Image.NEAREST)


def noise(size, seed, lo=0, hi=255):
    """A greyscale image of seeded uniform noise."""
    w, h = size
    rnd = random.Random(seed)
    data = bytes(rnd.randint(lo, hi) for _ in range(w * h))
    return Image.frombytes("L", (w, h), data)


def rounded_mask(size, radius, inset=0):
    """Anti-aliased mask ('L') of a rounded rectangle filling `size`."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    d.rounded_rectangle((inset * SS, inset * SS, (w - inset) * SS - 1, (h - inset) * SS - 1),
                        radius=radius * SS, fill=255)
    return big.resize((w, h), Image.LANCZOS)


def ellipse_mask(size, box):
    """Anti-aliased mask of an ellipse; box in float pixel coordinates."""
    w, h = size
    big = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(big)
    x0, y0, x1, y1 = box
    d.ellipse((x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1), fill=255)
    return big.resize((w, h), Image.LANCZOS)


def key_onto(rgba, ground, threshold=110):
    """Flattens an RGBA picture for colour-keyed drawing.

    Pixels at least `threshold` opaque are composited onto `ground` (the colour the
    picture will mostly be drawn on, so that soft edges blend); the rest become the
    transparent key colour. No kept pixel is allowed to equal the key itself.
    """
    w, h = rgba.size
    base = Image.new("RGBA", (w, h), ground + (255,))
    flat = Image.alpha_composite(base, rgba).convert("RGB")
    alpha = rgba.getchannel("A")
    keep = alpha.point(lambda a: 255 if a >= threshold else 0)
    out = Image.new("RGB", (w, h), FUCHSIA)
    out.paste(flat, (0, 0), keep)
    px = out.load()
    kp = keep.load()
    for y in range(h):
        for x in range(w):
            if kp[x, y] and px[x, y] == FUCHSIA:
                px[x, y] = (254, 0, 254)
    return out


def opaque_on(rgba, ground):
    """An RGBA picture whose soft edges are flattened onto `ground`: every pixel is
    either fully opaque or fully transparent, and a transparent pixel carries the
    ground colour, so the picture looks the same drawn with or without its alpha."""
    w, h = rgba.size
    base = Image.new("RGBA", (w, h), ground + (255,))
    flat = Image.alpha_composite(base, rgba)
    alpha = rgba.getchannel("A").point(lambda a: 255 if a >= 24 else 0)
    out = Image.new("RGBA", (w, h), ground + (0,))
    out.paste(flat, (0, 0), alpha)
    out.putalpha(alpha)
    return out


def text_size(fnt, text):
    l, t, r, b = fnt.getbbox(text)
    return r - l, b - t, l, t


def draw_text_centered(img, box, text, fnt, fill, shadow=None, offset=(0, 0), bold=0):
    """Draws `text` centred in `box` (x0, y0, x1, y1) on an RGBA or RGB image;
    `bold` widens the strokes by that many pixels."""
    d = ImageDraw.Draw(img)
    tw, th, l, t = text_size(fnt, text)
    x = box[0] + (box[2] - box[0] - tw) / 2 - l + offset[0]
    y = box[1] + (box[3] - box[1] - th) / 2 - t + offset[1]
    if shadow is not None:
        d.text((round(x) + 1, round(y) + 1), text, font=fnt, fill=shadow,
               stroke_width=bold, stroke_fill=shadow)
    d.text((round(x), round(y)), text, font=fnt, fill=fill, stroke_width=bold, stroke_fill=fill)


def soft_shadow(size, box, radius, blur, opacity):
    """An RGBA layer holding the blurred shadow of a rounded rectangle."""
    w, h = size
    m = Image.new("L", (w, h), 0)
    ImageDraw.Draw(m).rounded_rectangle(box, radius=radius, fill=int(255 * opacity))
    m = m.filter(ImageFilter.GaussianBlur(blur))
    layer = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    layer.putalpha(m)
    return layer


def panel(size, radius, top, bottom, border=None, highlight=None):
    """An RGBA rounded panel with a vertical gradient, optional border and top
    highlight line."""
    w, h = size
    body = vgradient(size, top, bottom).convert("RGBA")
    mask = rounded_mask(size, radius)
    out = Image.new("RGBA", size, (0, 0, 0, 0))
    out.paste(body, (0, 0), mask)
    if border is not None:
        ring = Image.new("L", (w * SS, h * SS), 0)
        d = ImageDraw.Draw(ring)
        d.rounded_rectangle((0, 0, w * SS - 1, h * SS - 1), radius=radius * SS,
                            outline=255, width=SS)
        ring = ring.resize((w, h), Image.LANCZOS)
        out.paste(Image.new("RGBA", size, border + (255,)), (0, 0), ring)
    if highlight is not None:
        d = ImageDraw.Draw(out)
        d.line((radius, 1, w - radius - 1, 1), fill=highlight + (255,))
    return out


def sphere_light(nx, ny):
    """Diffuse and specular terms of a sphere point with normal (nx, ny, nz),
    lit from the upper left."""
    nz = math.sqrt(max(0.0, 1.0 - nx * nx - ny * ny))
    lx, ly, lz = -0.55, -0.72, 0.5
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln
    diffuse = max(0.0, nx * lx + ny * ly + nz * lz)
    hx, hy, hz = lx, ly, lz + 1.0
    hn = math.sqrt(hx * hx + hy * hy + hz * hz)
    specular = max(0.0, (nx * hx + ny * hy + nz * hz) / hn)
    return diffuse, specular, nz
