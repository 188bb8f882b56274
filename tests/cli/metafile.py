#!/usr/bin/env python3
"""Writes a Windows metafile holding one picture as a 24-bit bitmap, as
pictures travel as EMF or WMF.

metafile.py out.emf|out.wmf width height

The picture is a gradient from red on the left to blue on the right, green
growing downwards. The kind follows the extension.
"""
import struct
import sys


def pixels(width, height):
    """The bitmap's rows, bottom row first, as a DIB stores them."""
    row_bytes = (width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            red = 255 * (width - 1 - x) // max(width - 1, 1)
            blue = 255 * x // max(width - 1, 1)
            green = 255 * y // max(height - 1, 1)
            row += bytes((blue, green, red))
        rows.append(bytes(row) + b'\0' * (row_bytes - len(row)))
    return b''.join(rows)


def dib_header(width, height, image_bytes):
    return struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0, image_bytes, 3780, 3780, 0, 0)


def emf(width, height):
    image = pixels(width, height)
    fixed, info, end = 80, 40, 20
    record = fixed + info + len(image)
    total = 88 + record + end
    header = struct.pack('<II4i4i', 1, 88, 0, 0, width - 1, height - 1,
                         0, 0, (width * 2540 + 48) // 96, (height * 2540 + 48) // 96)
    header += struct.pack('<IIIIHHIIIIIII', 0x464D4520, 0x10000, total, 3, 1, 0, 0, 0, 0, 1920, 1080, 508, 286)
    stretch = struct.pack('<II4i', 81, record, 0, 0, width - 1, height - 1)
    stretch += struct.pack('<iiiiii', 0, 0, 0, 0, width, height)
    stretch += struct.pack('<IIIIIIii', fixed, info, fixed + info, len(image), 0, 0x00CC0020, width, height)
    stretch += dib_header(width, height, len(image)) + image
    return header + stretch + struct.pack('<IIIII', 14, end, 0, 16, end)


def wmf(width, height):
    image = pixels(width, height)
    dib_words = (6 + 22 + 40 + len(image)) // 2
    total_words = 9 + 5 + 5 + 4 + dib_words + 3
    placeable = [0xCDD7, 0x9AC6, 0, 0, 0, width, height, 96, 0, 0]
    checksum = 0
    for v in placeable:
        checksum ^= v
    out = struct.pack('<10HH', *placeable, checksum)
    out += struct.pack('<HHHIHIH', 1, 9, 0x0300, total_words, 0, dib_words, 0)
    out += struct.pack('<IHhh', 5, 0x020B, 0, 0)            # window origin
    out += struct.pack('<IHhh', 5, 0x020C, height, width)   # window extent
    out += struct.pack('<IHh', 4, 0x0107, 3)                # stretch mode
    out += struct.pack('<IHIH', dib_words, 0x0F43, 0x00CC0020, 0)
    out += struct.pack('<8h', height, width, 0, 0, height, width, 0, 0)
    out += dib_header(width, height, len(image)) + image
    return out + struct.pack('<IH', 3, 0)


def main(argv):
    if len(argv) != 4:
        sys.exit(__doc__)
    path, width, height = argv[1], int(argv[2]), int(argv[3])
    data = wmf(width, height) if path.lower().endswith('.wmf') else emf(width, height)
    with open(path, 'wb') as f:
        f.write(data)


if __name__ == '__main__':
    main(sys.argv)
