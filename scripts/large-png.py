#!/usr/bin/env python3
"""Writes a PNG of one colour, of any size, in little time and memory.

large-png.py WIDTH HEIGHT FILE [R G B]

8-bit RGB, written row by row: a picture of 15800 x 15800 pixels (750 MB
decoded) takes 0.7 MB on disk. The memory benchmark and the memory test
make their pictures with it.
"""
import struct
import sys
import zlib


def chunk(kind, data):
    body = kind + data
    return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)


def main(argv):
    width, height, path = int(argv[1]), int(argv[2]), argv[3]
    colour = bytes(int(c) for c in argv[4:7]) if len(argv) >= 7 else bytes((90, 140, 200))
    row = b'\x00' + colour * width
    packer = zlib.compressobj(9)
    data = bytearray()
    for _ in range(height):
        data += packer.compress(row)
    data += packer.flush()
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n')
        out.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b'IDAT', bytes(data)))
        out.write(chunk(b'IEND', b''))


if __name__ == '__main__':
    main(sys.argv)
