#!/usr/bin/env python3
"""Draws the host's preview still and program icon.

  preview.jpg   152 x 112: a bright diagonal streak of light on black, from
                the lower left to the upper right, brightest at its centre
  nocteva.ico   16, 20, 24, 32, 40, 48, 64 and 256 pixels, each drawn at its
                size, 32 bits with alpha (the 256-pixel image as PNG): a
                blue wire net (a sphere of meridians and parallels) on a
                dark rounded tile

The still is computed here as PPM and turned into JPEG by ImageMagick's
convert (installed by tools/install-deps.sh); the icon is written here, in
plain Python. Running it twice gives the same bytes. Run it from anywhere:
python3 assets/make_preview_and_icon.py
"""
import math
import os
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_ppm(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b) floats 0..1 at the pixel's centre."""
    rows = bytearray()
    for y in range(height):
        for x in range(width):
            r, g, b = pixel(x + 0.5, y + 0.5)
            rows += bytes(max(0, min(255, int(round(c * 255)))) for c in (r, g, b))
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (width, height))
        f.write(rows)


def streak(width, height):
    cx, cy = width / 2.0, height / 2.0
    # Unit vector along the diagonal from the lower left to the upper right.
    length = math.hypot(width, height)
    ux, uy = width / length, -height / length

    def pixel(x, y):
        dx, dy = x - cx, y - cy
        along = dx * ux + dy * uy          # distance along the streak
        across = -dx * uy + dy * ux        # distance from its line
        fade = max(0.0, 1.0 - (abs(along) / (length / 2.0)) ** 1.5)
        core = math.exp(-(across / 1.6) ** 2) * fade
        glow = math.exp(-(across / 7.0) ** 2) * fade ** 2 * 0.55
        flare = math.exp(-(dx * dx + dy * dy) / 90.0) * 0.8
        light = min(1.0, core + glow + flare)
        # White in the core, blue towards the rim of the glow.
        return (light ** 1.6, light ** 1.25, light)

    return pixel


# ---- the icon ----------------------------------------------------------
#
# A wire net, a sphere of meridians and parallels in luminous blue whose
# lines add up where they cross (as the screensaver's own lines do), on a
# dark blue tile with rounded corners whose edge is anti-aliased into
# transparency: it reads on a light and on a dark background alike. Every
# size is drawn on its own: up to 48 pixels the sphere is seen from the
# front and its lines lie on whole pixels (one pixel wide, through pixel
# centres, fewer of them the smaller the icon), so that at 16 pixels the
# net is two meridians and two parallels in a circle rather than a blur; at
# 64 and 256 pixels the sphere leans towards the viewer and its far side
# shows dimmer through the near one.

TILE_TOP = (24, 36, 78)
TILE_BOTTOM = (5, 7, 22)
GLOW = (18, 42, 96)
RIM = (70, 95, 150)
LINE = (64, 148, 255)


def front_angles(radius, offsets):
    """The angles whose sines put lines `offsets` pixels from the centre of
    a sphere of `radius` pixels seen from the front."""
    return [math.asin(offset / radius) for offset in offsets]


def degrees(values):
    return [math.radians(value) for value in values]


# Per size: the tile's inset and corner radius, the sphere's radius, its
# meridians' longitudes and parallels' latitudes (radians), its lean towards
# the viewer and turn, the line width, the far side's brightness, the
# brightest crossing and the rim of light along the tile's edge.
ICON_SIZES = {
    16: dict(inset=0, corner=3, radius=6.5, meridians=front_angles(6.5, (-3.5, 3.5)),
             parallels=front_angles(6.5, (-2.5, 2.5)), steps=48),
    20: dict(inset=0, corner=3.5, radius=8.5, meridians=front_angles(8.5, (-4.5, 4.5)),
             parallels=front_angles(8.5, (-3.5, 3.5)), steps=48),
    24: dict(inset=1, corner=4, radius=9.5, meridians=front_angles(9.5, (-4.5, 4.5)),
             parallels=front_angles(9.5, (-4.5, 4.5)), steps=64),
    32: dict(inset=1, corner=5.5, radius=13.5,
             meridians=front_angles(13.5, (-10.5, -5.5, 5.5, 10.5)),
             parallels=front_angles(13.5, (-9.5, -4.5, 4.5, 9.5)), steps=64, rim=0.4),
    40: dict(inset=1, corner=7, radius=16.5,
             meridians=front_angles(16.5, (-12.5, -6.5, 6.5, 12.5)),
             parallels=front_angles(16.5, (-11.5, -5.5, 5.5, 11.5)), steps=96, rim=0.4),
    48: dict(inset=2, corner=8, radius=19.5,
             meridians=front_angles(19.5, (-14.5, -7.5, 7.5, 14.5)),
             parallels=front_angles(19.5, (-13.5, -6.5, 6.5, 13.5)), steps=96, width=1.2,
             rim=0.4),
    64: dict(inset=2, corner=11, radius=25, meridians=degrees((0, 45, 90, 135)),
             parallels=degrees((-60, -30, 0, 30, 60)), lean=0.38, turn=0.25, steps=96,
             width=1.3, back=0.35, brightest=1.35, rim=0.4),
    256: dict(inset=8, corner=44, radius=100, meridians=degrees(range(0, 180, 30)),
              parallels=degrees((-60, -30, 0, 30, 60)), lean=0.38, turn=0.25, steps=160,
              width=3.0, back=0.3, brightest=1.35, rim=0.5, rim_width=2.5, rim_depth=2),
}


def sphere_lines(cx, cy, radius, meridians, parallels, lean, turn, steps):
    """The net's lines as polylines in pixels, each with whether it lies on
    the near side: every meridian (a whole circle through the poles when the
    sphere leans or turns, its near half when it faces the viewer), every
    parallel, and the outline."""
    cos_lean, sin_lean = math.cos(lean), math.sin(lean)
    lines = []

    def add(points):
        part, near = [], None
        for x, y, z in points:
            # Lean the top towards the viewer (about the horizontal axis).
            y, z = y * cos_lean - z * sin_lean, y * sin_lean + z * cos_lean
            point = (cx + radius * x, cy - radius * y)
            if near is not None and (z >= 0) != near:
                part.append(point)
                lines.append((part, near))
                part = []
            part.append(point)
            near = z >= 0
        if len(part) > 1:
            lines.append((part, near))

    halves = (1, -1) if lean or turn else (1,)
    for longitude in meridians:
        for half in halves:
            points = []
            for i in range(steps + 1):
                latitude = -math.pi / 2 + math.pi * i / steps
                points.append((half * math.cos(latitude) * math.sin(longitude + turn),
                               math.sin(latitude),
                               half * math.cos(latitude) * math.cos(longitude + turn)))
            add(points)
    for latitude in parallels:
        points = []
        for i in range(2 * steps + 1):
            longitude = -math.pi + math.pi * i / steps
            points.append((math.cos(latitude) * math.sin(longitude), math.sin(latitude),
                           math.cos(latitude) * math.cos(longitude)))
        add(points)
    outline = [(cx + radius * math.cos(a), cy + radius * math.sin(a))
               for a in (math.pi * i / (2 * steps) for i in range(4 * steps + 1))]
    lines.append((outline, True))
    return lines


def line_coverage(points, size, width):
    """Per pixel, how much of it the polyline of `width` pixels covers: one
    less than the distance of the pixel's centre from the line's edge, so a
    line of one pixel through pixel centres covers those pixels whole."""
    coverage = [[0.0] * size for _ in range(size)]
    reach = width / 2.0 + 0.5
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        for y in range(max(0, int(math.floor(min(ay, by) - reach))),
                       min(size, int(math.ceil(max(ay, by) + reach)) + 1)):
            row = coverage[y]
            for x in range(max(0, int(math.floor(min(ax, bx) - reach))),
                           min(size, int(math.ceil(max(ax, bx) + reach)) + 1)):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
                covered = reach - math.hypot(ax + t * dx - px, ay + t * dy - py)
                if covered > row[x]:
                    row[x] = min(1.0, covered)
    return coverage


def rounded_square_distance(x, y, low, high, corner):
    """Signed distance of (x, y) from the square from low to high with
    rounded corners (negative inside)."""
    centre = (low + high) / 2.0
    half = (high - low) / 2.0 - corner
    qx, qy = abs(x - centre) - half, abs(y - centre) - half
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - corner


def icon_pixels(size):
    """The icon of size x size pixels: rows top to bottom of (red, green,
    blue, alpha), not premultiplied."""
    p = ICON_SIZES[size]
    inset, corner, radius = p['inset'], p['corner'], p['radius']
    centre = size / 2.0
    light = [[0.0] * size for _ in range(size)]
    for points, near in sphere_lines(centre, centre, radius, p['meridians'], p['parallels'],
                                     p.get('lean', 0.0), p.get('turn', 0.0), p['steps']):
        brightness = 1.0 if near else p.get('back', 0.0)
        if brightness <= 0:
            continue
        for y, row in enumerate(line_coverage(points, size, p.get('width', 1.0))):
            for x, value in enumerate(row):
                light[y][x] += value * brightness
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            # The tile's edge, 4 x 4 samples a pixel.
            inside = sum(1 for j in range(4) for i in range(4)
                         if rounded_square_distance(x + (i + 0.5) / 4, y + (j + 0.5) / 4,
                                                    inset, size - inset, corner) < 0)
            down = max(0.0, min(1.0, (y + 0.5 - inset) / (size - 2 * inset)))
            colour = [a + (b - a) * down for a, b in zip(TILE_TOP, TILE_BOTTOM)]
            # A soft glow behind the sphere.
            r = math.hypot(x + 0.5 - centre, y + 0.5 - centre) / radius
            glow = 0.6 * math.exp(-1.2 * r * r)
            edge = rounded_square_distance(x + 0.5, y + 0.5, inset, size - inset, corner)
            rim = p.get('rim', 0.0) * max(
                0.0, 1.0 - abs(edge + p.get('rim_depth', 0.5)) / p.get('rim_width', 0.75))
            colour = [c + glow * g + rim * m for c, g, m in zip(colour, GLOW, RIM)]
            # The lines' light, white-hot beyond one line's worth.
            amount = min(light[y][x], p.get('brightest', 1.7))
            over = max(0.0, amount - 1.0)
            for i, value in enumerate(LINE):
                lit = value * min(amount, 1.0)
                colour[i] = min(255.0, colour[i] + lit + over * (255 - lit) * 0.8)
            row.append(tuple(int(round(c)) for c in colour) + (int(round(inside * 255 / 16.0)),))
        pixels.append(row)
    return pixels


def png_bytes(pixels):
    """An 8-bit RGBA PNG of the pixels (no filter, which packs this picture
    smallest; zlib at level 9)."""
    height, width = len(pixels), len(pixels[0])
    raw = b''.join(b'\0' + bytes(v for pixel in row for v in pixel) for row in pixels)

    def chunk(kind, data):
        return (struct.pack('>I', len(data)) + kind + data +
                struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff))
    return (b'\x89PNG\r\n\x1a\n' +
            chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def dib_bytes(pixels):
    """An icon image as Windows keeps it below 256 pixels: a 32-bit
    bottom-up BGRA bitmap of twice the height (the colours, then the mask),
    and the 1-bit mask that is set where the icon is fully transparent."""
    height, width = len(pixels), len(pixels[0])
    header = struct.pack('<IiiHHIIiiII', 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = b''.join(bytes((b, g, r, a)) for row in reversed(pixels) for r, g, b, a in row)
    mask_row = ((width + 31) // 32) * 4
    mask = bytearray()
    for row in reversed(pixels):
        bits = bytearray(mask_row)
        for x, pixel in enumerate(row):
            if pixel[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return header + colours + bytes(mask)


def ico_bytes(sizes):
    """The icon file: a directory of one entry per size, 32 bits a pixel,
    then the images, the 256-pixel one as PNG."""
    images = [png_bytes(icon_pixels(size)) if size >= 256 else dib_bytes(icon_pixels(size))
              for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for size, image in zip(sizes, images):
        side = size if size < 256 else 0
        out += struct.pack('<BBBBHHII', side, side, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b''.join(images)


def main():
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "preview.ppm")
        write_ppm(ppm, 152, 112, streak(152, 112))
        subprocess.check_call(["convert", ppm, "-strip", "-quality", "92",
                               "-sampling-factor", "1x1",
                               os.path.join(HERE, "preview.jpg")])
    with open(os.path.join(HERE, "nocteva.ico"), "wb") as out:
        out.write(ico_bytes(sorted(ICON_SIZES)))


if __name__ == "__main__":
    main()
