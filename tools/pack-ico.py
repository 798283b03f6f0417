#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file (.ico) as Windows draws icons best: each picture with its
alpha channel (opaque where the PNG has none), the 256-pixel one as an RGBA PNG and the smaller ones as
32-bit bitmaps with their mask. Reads 8-bit and palette PNGs (no interlacing) with the standard library.
Usage: pack-ico.py OUT.ico PNG..."""
import struct
import sys
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def fail(message):
    sys.exit(f"pack-ico.py: {message}")


def chunks(data, name):
    if data[:8] != SIGNATURE:
        fail(f"{name} is not a PNG picture")
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def read_png(data, name):
    """The picture as (width, height, rows of RGBA bytes)."""
    header, palette, alphas, compressed = None, b"", b"", b""
    for kind, body in chunks(data, name):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"tRNS":
            alphas = body
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        fail(f"{name} has no header")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if channels is None or interlace != 0 or (depth != 8 and not (colour == 3 and depth in (1, 2, 4))):
        fail(f"{name}: colour type {colour}, depth {depth}, interlace {interlace} are not read here")
    raw = zlib.decompress(compressed)
    stride = (width * channels * depth + 7) // 8
    step = max(1, channels * depth // 8)
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 0xFF
        previous = line
        rgba = bytearray()
        for x in range(width):
            if colour == 3:
                bit = x * depth
                index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
                rgba += palette[3 * index:3 * index + 3] + bytes([alphas[index] if index < len(alphas) else 255])
            elif colour == 2:
                rgba += line[3 * x:3 * x + 3] + b"\xff"
            elif colour == 6:
                rgba += line[4 * x:4 * x + 4]
            elif colour == 0:
                rgba += bytes([line[x]] * 3) + b"\xff"
            else:
                rgba += bytes([line[2 * x]] * 3) + bytes([line[2 * x + 1]])
        rows.append(bytes(rgba))
    return width, height, rows


def rgba_png(width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + row for row in rows)
    return (SIGNATURE + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap_entry(width, height, rows):
    # BITMAPINFOHEADER at twice the height (the colours and the mask), BGRA rows bottom-up, then the 1-bit
    # mask, set where the picture is fully transparent, in rows of whole 32-bit words.
    mask_stride = (width + 31) // 32 * 4
    pixels, mask = b"", b""
    for row in reversed(rows):
        pixels += b"".join(bytes((row[i + 2], row[i + 1], row[i], row[i + 3])) for i in range(0, len(row), 4))
        bits = bytearray(mask_stride)
        for x in range(width):
            if row[4 * x + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    return header + pixels + mask


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    pictures = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            width, height, rows = read_png(f.read(), name)
        if width > 256 or height > 256:
            fail(f"{name} is {width}x{height}; an icon holds at most 256x256")
        data = rgba_png(width, height, rows) if width == 256 else bitmap_entry(width, height, rows)
        pictures.append((width, height, data))
    pictures.sort(key=lambda p: p[0])
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for width, height, data in pictures:
        # 256 is written as 0; every entry has 32 bits a pixel.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(p[2] for p in pictures)
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
