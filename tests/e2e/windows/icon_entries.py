#!/usr/bin/env python3
"""Lists the icon pictures of a compiled resource file (windres -O res), one line each: the size, and how
the picture is stored ("png rgba", "png rgb", ..., or "bmp 32", "bmp 8", ...).
Usage: icon_entries.py FILE.res"""
import struct
import sys

PNG_COLOURS = {0: "grey", 2: "rgb", 3: "palette", 4: "grey-alpha", 6: "rgba"}


def main(argv):
    with open(argv[1], "rb") as f:
        data = f.read()
    at = 0
    while at + 8 <= len(data):
        size, header = struct.unpack("<II", data[at:at + 8])
        kind = struct.unpack("<HH", data[at + 8:at + 12])
        body = data[at + header:at + header + size]
        if kind == (0xFFFF, 3):  # RT_ICON
            if body[:8] == b"\x89PNG\r\n\x1a\n":
                width, height, _, colour = struct.unpack(">IIBB", body[16:26])
                print(f"{width}x{height} png {PNG_COLOURS.get(colour, colour)}")
            else:
                width, height, _, bits = struct.unpack("<iiHH", body[4:16])
                print(f"{width}x{height // 2} bmp {bits}")
        at += (header + size + 3) & ~3


if __name__ == "__main__":
    main(sys.argv)
