#!/usr/bin/env python3
"""Packs PNG pictures into one Windows icon file (.ico), each size stored as the PNG it is.
Usage: pack-ico.py OUT.ico PNG..."""
import struct
import sys


def png_size(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        sys.exit(f"pack-ico.py: {name} is not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    pictures = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        width, height = png_size(data, name)
        if width > 256 or height > 256:
            sys.exit(f"pack-ico.py: {name} is {width}x{height}; an icon holds at most 256x256")
        pictures.append((width, height, data))
    pictures.sort(key=lambda p: p[0])
    out = struct.pack("<HHH", 0, 1, len(pictures))
    offset = 6 + 16 * len(pictures)
    for width, height, data in pictures:
        # 256 is written as 0; PNG entries give 32 bits per pixel.
        out += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(p[2] for p in pictures)
    with open(argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv)
