#!/usr/bin/env python3
"""Writes a small linear DNG: a TIFF whose one picture holds 16-bit RGB
samples (left half bright, right half dark) with the DNG tags a raw reader
needs.

linear_dng.py FILE WIDTH HEIGHT [ORIENTATION]
"""
import struct
import sys


def dng(path, width, height, orientation=1):
    pixels = b''.join(struct.pack('<3H', *((60000,) * 3 if x < width // 2 else (2000,) * 3))
                      for _ in range(height) for x in range(width))
    # (tag, type, count, value): a value that does not fit in the entry is
    # (name, bytes), stored after the directory; 'pixels' is the strip.
    entries = sorted([
        (254, 4, 1, 0), (256, 4, 1, width), (257, 4, 1, height),
        (258, 3, 3, ('bits', struct.pack('<3H', 16, 16, 16))),
        (259, 3, 1, 1), (262, 3, 1, 34892),  # uncompressed, linear raw
        (271, 2, 8, ('make', b'Galvora\0')), (272, 2, 5, ('model', b'Test\0')),
        (273, 4, 1, 'pixels'), (274, 3, 1, orientation), (277, 3, 1, 3), (278, 4, 1, height),
        (279, 4, 1, len(pixels)), (284, 3, 1, 1),
        (50706, 1, 4, ('version', bytes([1, 4, 0, 0]))),
        (50708, 2, 13, ('camera', b'Galvora Test\0')),
        (50721, 10, 9, ('matrix', b''.join(struct.pack('<2i', 1 if i % 4 == 0 else 0, 1) for i in range(9)))),
        (50728, 5, 3, ('neutral', struct.pack('<6I', 1, 1, 1, 1, 1, 1))),
        (50778, 3, 1, 21),
    ], key=lambda e: e[0])
    directory_at = 8
    extra_at = directory_at + 2 + 12 * len(entries) + 4
    extra, offsets = bytearray(), {}
    for _, _, _, value in entries:
        if isinstance(value, tuple):
            offsets[value[0]] = extra_at + len(extra)
            extra += value[1] + (b'\0' if len(value[1]) % 2 else b'')
    pixels_at = extra_at + len(extra)
    out = bytearray(b'II*\0' + struct.pack('<I', directory_at) + struct.pack('<H', len(entries)))
    for tag, kind, count, value in entries:
        if isinstance(value, tuple):
            field = struct.pack('<I', offsets[value[0]])
        elif value == 'pixels':
            field = struct.pack('<I', pixels_at)
        elif kind == 3:
            field = struct.pack('<HH', value, 0)
        else:
            field = struct.pack('<I', value)
        out += struct.pack('<HHI', tag, kind, count) + field
    out += struct.pack('<I', 0) + extra + pixels
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    dng(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]) if len(sys.argv) > 4 else 1)
