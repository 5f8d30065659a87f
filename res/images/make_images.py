#!/usr/bin/env python3
"""Draws the program's images into this folder; the build embeds the files it writes.

- program_icon_<size>.png: the program icon, a stack of three database disks with an "N" on
  the front, at 16, 24, 32, 48 and 256 pixels (RGBA).
- arrow_up.bmp, arrow_down.bmp: the images of the Twins window's move buttons, 14 x 25
  pixels, 24-bit, a near-black arrow on the grey button face.
- row_marks.bmp: the Twins lists' row marks, 32 x 16 pixels, 16 colours: an all-white box
  (unmarked) and a white box with an arrow pointing right (marked). Pure black is the mask
  colour of the image list the marks go into, so the palette holds no pure black and the
  arrow is drawn in RGB(1, 1, 1).

Uses the standard library only and writes the same bytes on every run.
"""

import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


# --- File formats -------------------------------------------------------------------------


def png_bytes(width, height, rgba):
    """PNG of 8-bit RGBA pixels; rgba is a list of rows, each a list of (r, g, b, a)."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in rgba)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp_bytes(width, height, bits, palette, rows):
    """Uncompressed bottom-up BMP. rows are top-down lists of packed row bytes (unpadded);
    palette is a list of (r, g, b), empty for 24-bit images."""
    stride = (width * bits + 31) // 32 * 4
    pixels = b"".join(row.ljust(stride, b"\x00") for row in reversed(rows))
    colours = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels),
                              2835, 2835, len(palette), 0)
    return file_header + info_header + colours + pixels


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# --- The program icon ---------------------------------------------------------------------
#
# Drawn in unit coordinates (0..1, y downwards) as a list of layers, each a shape (a test
# of a point) and a paint (the colour at a point), and rendered by supersampling.


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        result = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                result = not result
        return result

    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def solid(r, g, b, a=255):
    return lambda x, y: (r, g, b, a)


def shaded(r, g, b, centre, spread):
    """A cylinder's side lit from the front left: brightest at x = centre."""

    def paint(x, y):
        k = max(0.55, 1.18 - 0.62 * ((x - centre) / spread) ** 2)
        return (min(255, round(r * k)), min(255, round(g * k)), min(255, round(b * k)), 255)

    return paint


def cylinder(cx, top, bottom, rx, ry):
    return union(rect(cx - rx, top, cx + rx, bottom), ellipse(cx, top, rx, ry),
                 ellipse(cx, bottom, rx, ry))


def icon_layers(size):
    cx, rx, ry = 0.5, 0.40, 0.115
    top, bottom = 0.215, 0.80
    outline = max(0.035, 1.0 / size)
    blue = (38, 104, 206)
    layers = [
        (cylinder(cx, top, bottom, rx + outline, ry + outline), solid(16, 44, 104)),
        (cylinder(cx, top, bottom, rx, ry), shaded(*blue, cx - 0.12, rx)),
    ]
    # Seams between the three disks, left out where they would blur into the letter.
    if size >= 32:
        for seam in (top + (bottom - top) / 3, top + 2 * (bottom - top) / 3):
            band = minus(ellipse(cx, seam + 0.022, rx, ry), ellipse(cx, seam, rx, ry))
            layers.append((minus(band, rect(0, 0, 1, seam)), solid(16, 44, 104, 150)))
    layers += [
        (ellipse(cx, top, rx, ry), solid(132, 182, 246)),
        (minus(ellipse(cx, top, rx, ry), ellipse(cx, top + 0.02, rx - 0.03, ry - 0.025)),
         solid(200, 225, 255)),
        (letter_n(size), solid(255, 255, 255)),
    ]
    return layers


# At 16 pixels the letter is drawn pixel by pixel: a smoothed diagonal reads as an "H" there.
LETTER_N_16 = [
    "##....##",
    "###...##",
    "####..##",
    "##.##.##",
    "##..####",
    "##...###",
    "##....##",
]


def pixel_glyph(picture, left, top, size):
    """A shape made of whole pixels: picture's "#" cells, its top left at pixel (left, top)."""

    def inside(x, y):
        row, column = int(y * size) - top, int(x * size) - left
        return 0 <= row < len(picture) and 0 <= column < len(picture[row]) and \
            picture[row][column] == "#"

    return inside


def letter_n(size):
    """A bold "N" on the front of the stack, its stems on whole pixels."""
    if size == 16:
        return pixel_glyph(LETTER_N_16, 4, 6, size)

    def snap(v):
        return round(v * size) / size

    stroke = snap(0.125)
    left, right = snap(0.30), snap(0.70)
    top, bottom = snap(0.40), snap(0.86)
    return union(
        rect(left, top, left + stroke, bottom),
        rect(right - stroke, top, right, bottom),
        polygon([(left, top), (left + stroke * 1.1, top), (right, bottom),
                 (right - stroke * 1.1, bottom)]),
    )


def render(size, layers, samples):
    """Each pixel is the mean of samples x samples points, composited layer over layer."""
    step = 1.0 / (size * samples)
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            total = [0.0, 0.0, 0.0, 0.0]  # premultiplied r, g, b and alpha
            for sy in range(samples):
                y = (py * samples + sy + 0.5) * step
                for sx in range(samples):
                    x = (px * samples + sx + 0.5) * step
                    colour = [0.0, 0.0, 0.0, 0.0]
                    for shape, paint in layers:
                        if shape(x, y):
                            r, g, b, a = paint(x, y)
                            a /= 255.0
                            colour = [r * a + colour[0] * (1 - a), g * a + colour[1] * (1 - a),
                                      b * a + colour[2] * (1 - a), a + colour[3] * (1 - a)]
                    total = [t + c for t, c in zip(total, colour)]
            n = samples * samples
            alpha = total[3] / n
            if alpha == 0:
                row.append((0, 0, 0, 0))
            else:
                row.append(tuple(round(c / n / alpha) for c in total[:3]) + (round(alpha * 255),))
        rows.append(row)
    return rows


def make_icon():
    for size in (16, 24, 32, 48, 256):
        samples = 4 if size == 256 else 8
        write(f"program_icon_{size}.png", png_bytes(size, size,
                                                    render(size, icon_layers(size), samples)))


# --- The Twins window's bitmaps -----------------------------------------------------------

BUTTON_FACE = (212, 208, 200)
ARROW = (16, 16, 16)

# The up arrow on its 14 x 25 button image: a head 12 pixels wide over a 4-pixel shaft,
# centred; "#" is the arrow.
ARROW_UP = [
    "..............",
    "..............",
    "..............",
    "..............",
    "......##......",
    ".....####.....",
    "....######....",
    "...########...",
    "..##########..",
    ".############.",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    ".....####.....",
    "..............",
    "..............",
    "..............",
    "..............",
]


def arrow_bmp(picture):
    rows = [b"".join(bytes(reversed(ARROW if c == "#" else BUTTON_FACE)) for c in line)
            for line in picture]
    return bmp_bytes(len(picture[0]), len(picture), 24, [], rows)


# The standard 16-colour palette, except that its black is RGB(1, 1, 1).
MARK_PALETTE = [
    (1, 1, 1), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
MARK_INK, MARK_PAPER = 0, 15

# Image 1 of the strip: an arrow pointing right; image 0 is the same box without it.
MARKED = [
    "................",
    "................",
    "................",
    ".........#......",
    ".........##.....",
    ".........###....",
    "..###########...",
    "..############..",
    "..############..",
    "..###########...",
    ".........###....",
    ".........##.....",
    ".........#......",
    "................",
    "................",
    "................",
]


def row_marks_bmp():
    rows = []
    for line in MARKED:
        indices = [MARK_PAPER] * len(line) + [MARK_INK if c == "#" else MARK_PAPER for c in line]
        rows.append(bytes(hi << 4 | lo for hi, lo in zip(indices[0::2], indices[1::2])))
    return bmp_bytes(2 * len(MARKED[0]), len(MARKED), 4, MARK_PALETTE, rows)


def main():
    make_icon()
    write("arrow_up.bmp", arrow_bmp(ARROW_UP))
    write("arrow_down.bmp", arrow_bmp(list(reversed(ARROW_UP))))
    write("row_marks.bmp", row_marks_bmp())


if __name__ == "__main__":
    main()
