#!/usr/bin/env python3
"""Draws the Command button's six state pictures and the dialog's two marks.

    python3 assets/make_button_pictures.py [OUTPUT_FOLDER]

Writes 24-bit BMP files (default: the folder of this script):
  button_normal.bmp, button_highlight.bmp, button_pressed.bmp,
  button_selected.bmp, button_highlightselect.bmp, button_disable.bmp
      64 x 25 pixels. Only the outer band of 4 pixels is ever drawn by the
      button: from the outside in a margin in the dialog beige with rounded,
      anti-aliased corners, a 1-pixel border and an inner band (1 + 1 + 2
      pixels; the pressed picture 2 + 1 + 1). The interior holds the face
      tone and is not used.
  button_normal_D.bmp, ... button_disable_D.bmp for D = 120, 144, 168, 192
      the same six drawn for screens of D dots per inch (125, 150, 175 and
      200 %), whose frame is 5, 6, 7 and 8 pixels (60 twips): the margin,
      the border and the inner band each in whole pixels, as wide on every
      side, and the corners rounded as arcs of the scaled radius (rather
      than the 4-pixel frame stretched, which doubles some of its rows and
      not the others). As tall as 375 twips at D (31, 38, 44 and 50 pixels);
      as wide as the two corners and 8 pixels between them, since the top
      and bottom bands do not change along their length.
  mark_empty.bmp, mark_filled.bmp
      12 x 12 pixels: an empty square box, and the same box with a filled
      blue square inside.
  mark_empty_N.bmp, mark_filled_N.bmp for N = 15, 18, 21, 24
      the same marks drawn N x N pixels, for screens scaled to 125, 150,
      175 and 200 %: the box's line, the gap and the square in whole pixels,
      the square centred (rather than the 12-pixel marks stretched, whose
      lines would come out of uneven width).
Plain Python, no image library. Running it twice gives the same bytes.
"""
import os
import struct
import sys

WIDTH, HEIGHT = 64, 25
BEIGE = (236, 233, 216)
BORDER = (0, 60, 116)
FACE = (243, 243, 238)


def mix(a, b, t):
    """a blended towards b by t (0..1)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def write_bmp(path, pixels):
    """pixels: rows top to bottom of (red, green, blue)."""
    height = len(pixels)
    width = len(pixels[0])
    row_size = (width * 3 + 3) & ~3
    image_size = row_size * height
    header = struct.pack('<2sIHHI', b'BM', 54 + image_size, 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 24, 0,
                       image_size, 2835, 2835, 0, 0)
    body = bytearray()
    for row in reversed(pixels):
        for red, green, blue in row:
            body += bytes((blue, green, red))
        body += b'\0' * (row_size - width * 3)
    with open(path, 'wb') as out:
        out.write(header + info + bytes(body))


def ring(pixels, inset, colour_at):
    """Paints the one-pixel ring `inset` pixels in from the edge; colour_at
    (side, x, y) gives each pixel's colour, side one of top/bottom/left/right."""
    left, top = inset, inset
    right, bottom = WIDTH - 1 - inset, HEIGHT - 1 - inset
    for x in range(left, right + 1):
        pixels[top][x] = colour_at('top', x, top)
        pixels[bottom][x] = colour_at('bottom', x, bottom)
    for y in range(top + 1, bottom):
        pixels[y][left] = colour_at('left', left, y)
        pixels[y][right] = colour_at('right', right, y)


def round_corners(pixels, inset):
    """Rounds the border ring at `inset`: its corner pixel takes the margin's
    colour half way, the pixels beside it a quarter, as an anti-aliased arc."""
    right, bottom = WIDTH - 1 - inset, HEIGHT - 1 - inset
    for cx, cy, dx, dy in ((inset, inset, 1, 1), (right, inset, -1, 1),
                           (inset, bottom, 1, -1), (right, bottom, -1, -1)):
        pixels[cy][cx] = mix(pixels[cy][cx], BEIGE, 0.5)
        for x, y in ((cx + dx, cy), (cx, cy + dy)):
            pixels[y][x] = mix(pixels[y][x], BEIGE, 0.25)
        # The inner band's corner pixel leans towards the border it meets.
        ix, iy = cx + dx, cy + dy
        pixels[iy][ix] = mix(pixels[iy][ix], pixels[cy][cx], 0.3)


def button(border, margin, bands):
    """margin: width of the beige margin; bands: list of colour_at functions
    for the inner band rings, outermost first."""
    pixels = [[FACE] * WIDTH for _ in range(HEIGHT)]
    for inset in range(margin):
        ring(pixels, inset, lambda side, x, y: BEIGE)
    ring(pixels, margin, lambda side, x, y: border)
    for i, band in enumerate(bands):
        ring(pixels, margin + 1 + i, band)
    round_corners(pixels, margin)
    return pixels


def fade(start, end, y, top, bottom):
    return mix(start, end, (y - top) / max(1, bottom - top))


def normal_band(depth):
    bottom_rows = [(214, 208, 197), (226, 223, 214)]  # next to the border, then inner

    def colour(side, x, y):
        if side == 'top':
            return (243, 243, 238)
        if side == 'bottom':
            return bottom_rows[depth]
        if side == 'left':
            return fade((253, 253, 252), (236, 235, 230), y, 2, HEIGHT - 3)
        return fade((236, 235, 230), (226, 223, 214), y, 2, HEIGHT - 3)
    return colour


def amber_band(depth):
    top_rows = [(255, 240, 207), (253, 216, 137)]
    bottom_rows = [(229, 151, 0), (248, 179, 48)]

    def colour(side, x, y):
        if side == 'top':
            return top_rows[depth]
        if side == 'bottom':
            return bottom_rows[depth]
        return (252, 202, 105)
    return colour


def blue_band(side, x, y):
    return {'top': (206, 231, 255), 'bottom': (105, 130, 238)}.get(side, (169, 197, 239))


def pressed_band(side, x, y):
    return {'top': (209, 204, 193), 'left': (215, 212, 203),
            'bottom': (242, 241, 238), 'right': (236, 234, 228)}[side]


def disable_band(side, x, y):
    return (245, 244, 234)


# The scaled pictures: dots per inch -> frame pixels (60 twips at that dpi).
SCALED_DPI = (120, 144, 168, 192)


def half_up(value):
    """value to the nearest whole number, a half going up."""
    return int(value + 0.5)


def scaled_layout(dpi, margin_96):
    """(frame, margin, border, band) in pixels at `dpi` for a picture whose
    margin is `margin_96` at 96 dpi: the border is one pixel scaled (a half
    going up), the margin and the band share what is left of the frame as
    they do at 96 dpi (1 : 2, the pressed picture one scaled pixel more of
    margin)."""
    scale = dpi / 96.0
    frame = half_up(60 * dpi / 1440.0)
    border = max(1, half_up(scale))
    margin = half_up((frame - border) / 3.0)
    if margin_96 > 1:
        margin += max(1, half_up(scale))
    return frame, margin, border, frame - border - margin


def scaled_button(dpi, border_colour, margin_96, bands):
    """The picture of `button(border_colour, margin_96, bands)` drawn for
    `dpi`: every pixel from its depth into the frame (beige margin, border,
    inner band, face), the band's rings spread over its width (a pixel
    between two rings a blend of both), and at each corner an arc of the
    border's outer and inner edges, anti-aliased by 8 x 8 samples a pixel.
    The rings' colours are looked up at the place the pixel has in the
    64 x 25 picture."""
    frame, margin, border, band = scaled_layout(dpi, margin_96)
    width = 2 * frame + 8
    height = half_up(375 * dpi / 1440.0)
    scale = dpi / 96.0

    def band_colour(side, depth, x, y):
        x96 = (x + 0.5) * WIDTH / width - 0.5
        y96 = (y + 0.5) * HEIGHT / height - 0.5
        place = (depth + 0.5) * len(bands) / band - 0.5
        ring = max(0, min(len(bands) - 1, int(place)))
        nxt = min(len(bands) - 1, ring + 1)
        t = max(0.0, min(1.0, place - ring))
        return mix(bands[ring](side, x96, y96), bands[nxt](side, x96, y96), t)

    def base(x, y):
        inset = min(x, y, width - 1 - x, height - 1 - y)
        if inset < margin:
            return BEIGE
        if inset < margin + border:
            return border_colour
        if inset >= frame:
            return FACE
        if y == inset:
            side = 'top'
        elif height - 1 - y == inset:
            side = 'bottom'
        else:
            side = 'left' if x == inset else 'right'
        return band_colour(side, inset - margin - border, x, y)

    pixels = [[base(x, y) for x in range(width)] for y in range(height)]
    # The corners: the border's outer edge an arc of radius 2 scaled pixels
    # from the margin, its inner edge the arc inside it, a border wide.
    outer = 2 * scale
    inner = max(0.0, outer - border)
    samples = 8
    for corner_x, corner_y, dx, dy in ((0, 0, 1, 1), (width - 1, 0, -1, 1),
                                       (0, height - 1, 1, -1),
                                       (width - 1, height - 1, -1, -1)):
        for j in range(frame):
            for i in range(frame):
                x, y = corner_x + dx * i, corner_y + dy * j
                total = [0.0, 0.0, 0.0]
                for sj in range(samples):
                    for si in range(samples):
                        # The sample's place from the corner, inwards.
                        px = i + (si + 0.5) / samples - margin - outer
                        py = j + (sj + 0.5) / samples - margin - outer
                        if px < 0 and py < 0:
                            distance = (px * px + py * py) ** 0.5
                            if distance > outer:
                                colour = BEIGE
                            elif distance > inner:
                                colour = border_colour
                            else:
                                colour = pixels[y][x]
                        else:
                            colour = pixels[y][x]
                        for c in range(3):
                            total[c] += colour[c]
                pixels[y][x] = tuple(int(round(t / samples ** 2)) for t in total)
    return pixels


MARK_SIZES = (12, 15, 18, 21, 24)


def mark(filled, size=12):
    """The mark of size x size pixels: a box whose line is size / 12 pixels
    (a half rounded up, at least 1), and inside it, centred, a square about
    half the size (the largest at most size / 2 that leaves the same gap on
    every side): at 12 a line of 1, a gap of 2 and a square of 6."""
    box = (28, 81, 128)
    inside = (255, 255, 255)
    blue = (33, 72, 214)
    line = max(1, (size + 6) // 12)
    square = size // 2
    if (size - square) % 2:
        square -= 1
    start = (size - square) // 2
    pixels = [[inside] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if min(x, y, size - 1 - x, size - 1 - y) < line:
                pixels[y][x] = box
    if filled:
        for y in range(start, start + square):
            for x in range(start, start + square):
                pixels[y][x] = blue
    return pixels


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    # Each look: its border colour, its margin at 96 dpi and its band rings.
    looks = {
        'normal': (BORDER, 1, [normal_band(0), normal_band(1)]),
        'highlight': (BORDER, 1, [amber_band(0), amber_band(1)]),
        'highlightselect': (BORDER, 1, [amber_band(0), amber_band(1)]),
        'selected': (BORDER, 1, [blue_band, blue_band]),
        'pressed': (BORDER, 2, [pressed_band]),
        'disable': ((201, 199, 186), 1, [disable_band, disable_band]),
    }
    pictures = {}
    for look, (border, margin, bands) in looks.items():
        pictures['button_%s.bmp' % look] = button(border, margin, bands)
        for dpi in SCALED_DPI:
            pictures['button_%s_%d.bmp' % (look, dpi)] = scaled_button(
                dpi, border, margin, bands)
    pictures['mark_empty.bmp'] = mark(False)
    pictures['mark_filled.bmp'] = mark(True)
    for size in MARK_SIZES[1:]:
        pictures['mark_empty_%d.bmp' % size] = mark(False, size)
        pictures['mark_filled_%d.bmp' % size] = mark(True, size)
    for name, pixels in pictures.items():
        write_bmp(os.path.join(out, name), pixels)


if __name__ == '__main__':
    main()
