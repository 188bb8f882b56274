#!/usr/bin/env python3
"""Writes a copy of a JPEG that carries an RGB colour profile whose A2B0 table
(mft2) claims 3 inputs, 15 outputs and 255 grid points, some 500 MB of table,
while the profile holds a few bytes of it.

    profile_claiming_tables.py IN.jpg OUT.jpg
"""
import struct
import sys

# The helper is read from beside this script, and nothing is written there.
sys.dont_write_bytecode = True
from icc_jpeg import a2b0_profile, write_with_profile  # noqa: E402


def main():
    # Two entries in each input and output table, and 32 bytes of the grid.
    tables = struct.pack('>HH', 2, 2) + b'\0\0\xff\xff' * 3 + b'\x12' * 32
    write_with_profile(sys.argv[1], a2b0_profile(b'mntr', b'XYZ ', 15, 255, tables), sys.argv[2:3])


main()
