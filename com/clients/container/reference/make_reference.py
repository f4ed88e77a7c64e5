#!/usr/bin/env python3
"""Makes the Windows container's reference picture of its ribbon from the script runner's
picture and scene dump of ribbon.script run with fixed metrics:

    make_reference.py PNG DUMP OUT.png           writes the reference picture
    make_reference.py PNG DUMP --check REF.png   exits 1 when REF.png is not what it would write

The reference is the runner's picture with every visible label that has a caption and every
field cleared to transparent black: text and the live controls that stand for the fields are
left out of the container's comparison. Rectangles round twips to pixels (15 to one) as the
GDI painter does, halves to even; right and bottom lie outside."""
import json
import struct
import sys
import zlib


def read_png(path):
    """Width, height and rows of (r, g, b, a) tuples of an 8-bit RGB or RGBA PNG file."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG file')
    pos, idat = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                sys.exit(f'{path}: only 8-bit RGB or RGBA pictures without interlacing')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 0xFF
        rows.append([tuple(line[i:i + 3]) + ((line[i + 3],) if channels == 4 else (255,))
                     for i in range(0, stride, channels)])
        previous = line
    return width, height, rows


def png_bytes(width, height, rows):
    """An RGBA PNG file of the rows, each row filtered by its left neighbour."""
    raw = bytearray()
    for row in rows:
        line = bytes(c for pixel in row for c in pixel)
        raw.append(1)
        raw += bytes((line[i] - (line[i - 4] if i >= 4 else 0)) & 0xFF for i in range(len(line)))

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def pixel_rect(e):
    def px(twips):
        return round(twips / 15)
    left, top = px(e['left']), px(e['top'])
    return left, top, max(left, px(e['left'] + e['width'])), max(top, px(e['top'] + e['height']))


def reference(png, dump):
    width, height, rows = read_png(png)
    for line in open(dump):
        e = json.loads(line)
        if 'kind' not in e or not e['visible'] or e['kind'] == 'image':
            continue
        if e['kind'] == 'label' and e['caption'] == '':
            continue
        left, top, right, bottom = pixel_rect(e)
        for y in range(max(top, 0), min(bottom, height)):
            for x in range(max(left, 0), min(right, width)):
                rows[y][x] = (0, 0, 0, 0)
    return width, height, rows


def main(argv):
    if len(argv) == 4:
        open(argv[3], 'wb').write(png_bytes(*reference(argv[1], argv[2])))
        return 0
    if len(argv) == 5 and argv[3] == '--check':
        if read_png(argv[4]) != reference(argv[1], argv[2]):
            print(f'{argv[4]} is stale: the runner now draws the ribbon otherwise. Make it again:\n'
                  f'  corvane run ribbon.script --metrics fixed --png R.png --dump R.dump\n'
                  f'  python3 make_reference.py R.png R.dump ribbon.png')
            return 1
        return 0
    print(__doc__)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
