#!/usr/bin/env python3
"""Draws the host's preview still and program icon.

  preview.jpg   152 x 112: a bright diagonal streak of light on black, from
                the lower left to the upper right, brightest at its centre
  nocteva.ico   16, 32 and 48 pixels: a small blue wire net (a sphere of
                meridians and parallels) on black

The pictures are computed here as PPM and turned into JPEG and ICO by
ImageMagick's convert (installed by tools/install-deps.sh). Run it from
anywhere: python3 assets/make_preview_and_icon.py
"""
import math
import os
import subprocess
import tempfile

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


def wire_net(size):
    radius = size * 0.44
    cx = cy = size / 2.0
    line = max(0.55, size / 40.0)
    samples = 4

    def on_net(x, y):
        dx, dy = (x - cx) / radius, (y - cy) / radius
        r = math.hypot(dx, dy)
        if r > 1.0 + line / radius:
            return False
        if abs(r - 1.0) * radius < line:
            return True
        if r >= 1.0:
            return False
        # Meridians: ellipses x^2/a^2 + y^2 = 1 for a few a.
        for a in (0.0, 0.5, 0.87):
            half_width = a * math.sqrt(max(0.0, 1.0 - dy * dy))
            if abs(abs(dx) - half_width) * radius < line:
                return True
        # Parallels: horizontal lines.
        for p in (-0.5, 0.0, 0.5):
            if abs(dy - p) * radius < line:
                return True
        return False

    def pixel(x, y):
        hits = 0
        for i in range(samples):
            for j in range(samples):
                if on_net(x - 0.5 + (i + 0.5) / samples, y - 0.5 + (j + 0.5) / samples):
                    hits += 1
        c = hits / float(samples * samples)
        return (0.12 * c, 0.45 * c, 1.0 * c)

    return pixel


def main():
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "preview.ppm")
        write_ppm(ppm, 152, 112, streak(152, 112))
        subprocess.check_call(["convert", ppm, "-strip", "-quality", "92",
                               "-sampling-factor", "1x1",
                               os.path.join(HERE, "preview.jpg")])
        pngs = []
        for size in (16, 32, 48):
            ppm = os.path.join(tmp, "icon%d.ppm" % size)
            write_ppm(ppm, size, size, wire_net(size))
            png = os.path.join(tmp, "icon%d.png" % size)
            subprocess.check_call(["convert", ppm, "-strip", png])
            pngs.append(png)
        subprocess.check_call(["convert"] + pngs + [os.path.join(HERE, "nocteva.ico")])


if __name__ == "__main__":
    main()
