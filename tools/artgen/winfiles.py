"""Writers for the Windows picture files that windres embeds: BMP, JPEG, PNG,
cursors and icons. Each writes the same bytes for the same picture."""
import io
import struct


def save_bmp(img, path):
    """A 24-bit bottom-up BMP, the bitmap resources' format."""
    img.convert("RGB").save(path, format="BMP")


def save_jpeg(img, path):
    img.convert("RGB").save(path, format="JPEG", quality=92, optimize=False,
                            progressive=False, subsampling=0)


def save_png(img, path):
    mode = "RGBA" if img.mode == "RGBA" else "RGB"
    img.convert(mode).save(path, format="PNG", optimize=False, compress_level=9)


def _dib(img):
    """The 32-bit colour image and 1-bit mask of one icon or cursor entry."""
    img = img.convert("RGBA")
    w, h = img.size
    px = img.load()
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = bytearray()
    for y in range(h - 1, -1, -1):
        for x in range(w):
            r, g, b, a = px[x, y]
            rows += bytes((b, g, r, a))
    stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            if px[x, y][3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + bytes(rows) + bytes(mask)


def _icon_file(images, kind, hotspots):
    out = io.BytesIO()
    out.write(struct.pack("<HHH", 0, kind, len(images)))
    blobs = [_dib(i) for i in images]
    offset = 6 + 16 * len(images)
    for img, blob, hot in zip(images, blobs, hotspots):
        w, h = img.size
        planes_or_x, bits_or_y = hot if kind == 2 else (1, 32)
        out.write(struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, planes_or_x, bits_or_y,
                              len(blob), offset))
        offset += len(blob)
    for blob in blobs:
        out.write(blob)
    return out.getvalue()


def save_cursor(img, hotspot, path):
    with open(path, "wb") as f:
        f.write(_icon_file([img], 2, [hotspot]))


def save_icon(images, path):
    with open(path, "wb") as f:
        f.write(_icon_file(images, 1, [None] * len(images)))
