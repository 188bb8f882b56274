"""What the scripts that write JPEGs with colour profiles share: an RGB
profile of one A2B0 table (mft2, three inputs), and the JPEG's copies that
carry a profile in APP2 markers."""
import struct
import sys

CHUNK = 65519  # a marker's most bytes, less the signature and the chunk numbers


def a2b0_profile(device_class, pcs, outputs, grid, tables):
    """A profile of `device_class` from RGB to `pcs` whose A2B0 table has the
    identity matrix, `outputs` outputs and `grid` points on each input, followed
    by `tables` (the tables' sizes and their bytes, as many as the profile
    holds)."""
    tag = b'mft2' + b'\0' * 4 + bytes([3, outputs, grid, 0])
    tag += b''.join(struct.pack('>i', v) for v in (65536, 0, 0, 0, 65536, 0, 0, 0, 65536))
    tag += tables
    table = struct.pack('>I', 1) + b'A2B0' + struct.pack('>II', 128 + 16, len(tag))
    head = struct.pack('>I', 128 + len(table) + len(tag)) + b'lcms' + struct.pack('>I', 0x02100000)
    head += device_class + b'RGB ' + pcs + b'\0' * 12 + b'acsp' + b'\0' * 28
    head += struct.pack('>iii', 0xF6D6, 0x10000, 0xD32D)
    head += b'\0' * (128 - len(head))
    return head + table + tag


def write_with_profile(source, profile, outputs):
    """Writes each of `outputs` as a copy of the JPEG `source` that carries
    `profile`, in as many APP2 markers as it takes."""
    jpeg = open(source, 'rb').read()
    if jpeg[:2] != b'\xff\xd8':
        sys.exit(f'{source} is no JPEG')
    chunks = [profile[i:i + CHUNK] for i in range(0, len(profile), CHUNK)]
    markers = b''
    for n, chunk in enumerate(chunks, 1):
        payload = b'ICC_PROFILE\0' + bytes([n, len(chunks)]) + chunk
        markers += b'\xff\xe2' + struct.pack('>H', len(payload) + 2) + payload
    for out in outputs:
        open(out, 'wb').write(jpeg[:2] + markers + jpeg[2:])
