#!/usr/bin/env python3
"""Writes a zip of a folder's files that depends on their names and bytes alone: entries in sorted order,
each with one given time (as UTC), the usual permissions, and no extra fields.
Usage: make-zip.py FOLDER OUT.zip EPOCH"""
import os
import sys
import time
import zipfile


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    folder, out, epoch = argv[1], argv[2], int(argv[3])
    # A zip's times are two-second steps from 1980 on.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    names = []
    for root, dirs, files in os.walk(folder):
        for name in dirs:
            names.append(os.path.relpath(os.path.join(root, name), folder) + "/")
        for name in files:
            names.append(os.path.relpath(os.path.join(root, name), folder))
    temporary = out + ".part"
    with zipfile.ZipFile(temporary, "w") as archive:
        for name in sorted(names):
            entry = zipfile.ZipInfo(name.replace(os.sep, "/"), stamp)
            entry.create_system = 3  # Unix, so the permissions below are read
            if name.endswith("/"):
                entry.external_attr = (0o40755 << 16) | 0x10
                archive.writestr(entry, b"")
                continue
            path = os.path.join(folder, name)
            mode = 0o755 if os.access(path, os.X_OK) else 0o644
            entry.external_attr = (0o100000 | mode) << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(entry, f.read(), compresslevel=9)
    os.replace(temporary, out)


if __name__ == "__main__":
    main(sys.argv)
