#!/usr/bin/env python3
"""Writes copies of a JPEG that each carry a valid RGB colour profile of some
16 MB: an A2B0 table (mft2) from RGB to Lab of 139 x 139 x 139 points, which
the profile holds whole, over 246 APP2 markers (JPEG's most is 255).

    large_colour_profile.py IN.jpg OUT.jpg [OUT.jpg ...]
"""
import array
import struct
import sys

# The helper is read from beside this script, and nothing is written there.
sys.dont_write_bytecode = True
from icc_jpeg import a2b0_profile, write_with_profile  # noqa: E402

GRID = 139


def clut():
    # Lab in the 16-bit encoding of version 2 (L 0..100 as 0..0xFF00, a and b
    # with 0x8000 for 0): lighter with each input, tinted by their differences,
    # so that the profile moves colours clearly.
    table = array.array('H')
    step = 1.0 / (GRID - 1)
    for r in range(GRID):
        for g in range(GRID):
            for b in range(GRID):
                lightness = (0.3 * r + 0.59 * g + 0.11 * b) * step
                table.extend((int(lightness * 0xFF00),
                              0x8000 + int((r - g) * step * 0x2000),
                              0x8000 + int((g - b) * step * 0x2000)))
    if sys.byteorder == 'little':
        table.byteswap()
    return table.tobytes()


def main():
    # Two entries in each input and output table: straight lines.
    ends = b'\0\0\xff\xff' * 3
    tables = struct.pack('>HH', 2, 2) + ends + clut() + ends
    write_with_profile(sys.argv[1], a2b0_profile(b'scnr', b'Lab ', 3, GRID, tables), sys.argv[2:])


main()
