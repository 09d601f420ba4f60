#!/usr/bin/env python3
"""pe_icons.py FILE: the icons of a PE program, read from its bytes.

For each icon group (RT_GROUP_ICON), in the order the resource directory
lists them, a line "group=ID images=N"; then for each image of the group, in
the group's order, a line of key=value facts:

  width, height    the group entry's (0 read as 256)
  entry_bits       the group entry's bit count
  format           dib or png
  image_width, image_height, bits
                   the image's own: a DIB's header (its height halved: it
                   holds the colours and the mask), or a PNG's IHDR (bits
                   8 x 4 for 8-bit RGBA)
  alpha            1 when the image carries an alpha channel (a 32-bit DIB,
                   an RGBA PNG)
  transparent, opaque, partial
                   pixels of alpha 0, of alpha 255, and of any other alpha
  mask_agrees      a DIB's 1-bit mask is set exactly where alpha is 0
                   (the mask older Windows draws with); "-" for a PNG

Exit code 0, 1 when the file is not a PE program with icons.
"""
import struct
import sys
import zlib

RT_ICON, RT_GROUP_ICON = 3, 14


def resources(data):
    """{type: {id: bytes}} of the first language of each resource."""
    pe = struct.unpack_from('<I', data, 0x3C)[0]
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('not a PE file')
    sections, optional_size = struct.unpack_from('<H12xH', data, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from('<H', data, optional)[0]
    directories = optional + (96 if magic == 0x10B else 112)
    root_rva = struct.unpack_from('<I', data, directories + 2 * 8)[0]
    table = optional + optional_size
    spans = [struct.unpack_from('<8xIIII', data, table + 40 * i) for i in range(sections)]

    def offset(rva):
        for size, address, raw_size, raw in spans:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError('address %#x outside every section' % rva)

    root = offset(root_rva)

    def entries(at):
        named, ids = struct.unpack_from('<12xHH', data, at)
        for i in range(named + ids):
            name, target = struct.unpack_from('<II', data, at + 16 + 8 * i)
            yield name, target

    found = {}
    for kind, kind_target in entries(root):
        if not kind_target & 0x80000000:
            continue
        for name, name_target in entries(root + (kind_target & 0x7FFFFFFF)):
            target = name_target
            while target & 0x80000000:
                target = next(entries(root + (target & 0x7FFFFFFF)))[1]
            rva, size = struct.unpack_from('<II', data, root + target)
            found.setdefault(kind, {})[name] = data[offset(rva):offset(rva) + size]
    return found


def png_alphas(image):
    """(width, height, bits, alpha values) of an 8-bit RGBA PNG; bits is 0
    for another kind of PNG."""
    width, height, depth, colour = struct.unpack_from('>IIBB', image, 16)
    if depth != 8 or colour != 6:
        return width, height, 0, []
    at, idat = 8, b''
    while at < len(image):
        length, kind = struct.unpack_from('>I4s', image, at)
        if kind == b'IDAT':
            idat += image[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = 4 * width
    previous = bytearray(stride)
    alphas = []
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up, corner = previous[i], previous[i - 4] if i >= 4 else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 0xFF
        alphas += row[3::4]
        previous = row
    return width, height, 32, alphas


def facts(entry, image):
    width, height, _, _, _, entry_bits = struct.unpack_from('<BBBBHH', entry)
    out = {'width': width or 256, 'height': height or 256, 'entry_bits': entry_bits}
    if image[:8] == b'\x89PNG\r\n\x1a\n':
        image_width, image_height, bits, alphas = png_alphas(image)
        out.update(format='png', image_width=image_width, image_height=image_height, bits=bits,
                   alpha=1 if bits == 32 else 0, mask_agrees='-')
    else:
        _, image_width, double_height, _, bits = struct.unpack_from('<IiiHH', image)
        image_height = double_height // 2
        out.update(format='dib', image_width=image_width, image_height=image_height, bits=bits,
                   alpha=1 if bits == 32 else 0)
        alphas, agrees = [], 0
        if bits == 32:
            header = struct.unpack_from('<I', image)[0]
            colours = image[header:header + 4 * image_width * image_height]
            alphas = list(colours[3::4])
            mask = image[header + len(colours):]
            mask_row = ((image_width + 31) // 32) * 4
            agrees = 1
            for y in range(image_height):
                for x in range(image_width):
                    bit = (mask[y * mask_row + x // 8] >> (7 - x % 8)) & 1
                    if bit != (alphas[y * image_width + x] == 0):
                        agrees = 0
        out['mask_agrees'] = agrees
    out['transparent'] = sum(1 for a in alphas if a == 0)
    out['opaque'] = sum(1 for a in alphas if a == 255)
    out['partial'] = len(alphas) - out['transparent'] - out['opaque']
    return out


def main():
    if len(sys.argv) != 2:
        print('usage: pe_icons.py FILE', file=sys.stderr)
        return 2
    try:
        with open(sys.argv[1], 'rb') as f:
            found = resources(f.read())
    except (OSError, ValueError, struct.error) as error:
        print('pe_icons.py: %s' % error, file=sys.stderr)
        return 1
    groups = found.get(RT_GROUP_ICON, {})
    if not groups:
        print('pe_icons.py: no icon group', file=sys.stderr)
        return 1
    for group_id, group in groups.items():
        count = struct.unpack_from('<H', group, 4)[0]
        print('group=%d images=%d' % (group_id, count))
        for i in range(count):
            entry = group[6 + 14 * i:6 + 14 * (i + 1)]
            image_id = struct.unpack_from('<H', entry, 12)[0]
            image = found.get(RT_ICON, {}).get(image_id, b'')
            print(' '.join('%s=%s' % kv for kv in facts(entry, image).items()))
    return 0


if __name__ == '__main__':
    sys.exit(main())
