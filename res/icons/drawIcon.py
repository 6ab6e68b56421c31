#!/usr/bin/env python3
"""Draws the program icon (a film frame with a tag) into every form the resources need.

Writes, next to this script's parent folder: velmora.ico (16, 24, 32, 48 and 256 pixels in 32-bit
colour with alpha; the 256 one as PNG, as Windows takes it),
icons/hicolor/<n>x<n>/apps/velmora.png and icons/hicolor/scalable/apps/velmora.svg.
Standard library only; run it again after changing the shapes and commit what it writes.
"""

import os
import struct
import zlib

# The 16-colour palette every display of the original platform has.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, SILVER, GREY, YELLOW, BLUE, WHITE = 0, 4, 7, 8, 11, 12, 15

# Shapes on a 32-unit grid, painted in order: (colour, polygon).
def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]

SHAPES = [(BLACK, rect(1, 4, 29, 25)), (NAVY, rect(4, 9, 26, 20)), (BLUE, rect(5, 10, 25, 19))]
SHAPES += [(WHITE, rect(x, 5.5, x + 2.5, 7.5)) for x in (3, 8, 13, 18, 23)]
SHAPES += [(WHITE, rect(x, 21.5, x + 2.5, 23.5)) for x in (3, 8, 13, 18, 23)]
SHAPES += [
    (WHITE, [(12, 11), (12, 18), (18, 14.5)]),
    (BLACK, [(14, 19), (25, 19), (31, 24.5), (25, 30), (14, 30)]),
    (YELLOW, [(16, 21), (24.2, 21), (28.3, 24.5), (24.2, 28), (16, 28)]),
    (BLACK, rect(23, 23.5, 25, 25.5)),
    (GREY, rect(17.5, 23, 21.5, 24)),
    (GREY, rect(17.5, 25, 20.5, 26)),
]


# At 16x16 the shapes blur into each other, so that size is drawn by hand.
HAND_DRAWN_16 = """
................
KKKKKKKKKKKKKKK.
KWKKWKKWKKWKKWK.
KKKKKKKKKKKKKKK.
KNNNNNNNNNNNNNK.
KNBBWBBBBBBBBNK.
KNBBWWBBBBBBBNK.
KNBBWWBBBBBBBNK.
KNBBWBBBBBBBBNK.
KNBBBBBKKKKKKK..
KNNNNNNKYYYYYYK.
KKKKKKKKYGGGYYYK
KWKKWKKKYYYYYKYK
KKKKKKKKYGGYYYYK
.......KYYYYYYK.
.......KKKKKKK..
"""
HAND_DRAWN_COLOURS = {"K": BLACK, "N": NAVY, "B": BLUE, "W": WHITE, "Y": YELLOW, "G": GREY, ".": None}


def inside(polygon, x, y):
    hit = False
    for (x0, y0), (x1, y1) in zip(polygon, polygon[1:] + polygon[:1]):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def colourAt(x, y):
    """Palette index of the topmost shape at a point of the 32-unit grid, or None."""
    found = None
    for colour, polygon in SHAPES:
        if inside(polygon, x, y):
            found = colour
    return found


def indexedImage(size):
    if size == 16:
        return [[HAND_DRAWN_COLOURS[c] for c in line] for line in HAND_DRAWN_16.split()]
    scale = 32 / size
    return [[colourAt((col + 0.5) * scale, (row + 0.5) * scale) for col in range(size)]
            for row in range(size)]


def smoothImage(size, samples=4):
    """RGBA rows, each pixel averaged over samples x samples points."""
    if size == 16:
        return [[PALETTE[c] + (255,) if c is not None else (0, 0, 0, 0) for c in row]
                for row in indexedImage(16)]
    scale = 32 / size
    rows = []
    for row in range(size):
        pixels = []
        for col in range(size):
            total, alpha = [0, 0, 0], 0
            for sy in range(samples):
                for sx in range(samples):
                    colour = colourAt((col + (sx + 0.5) / samples) * scale,
                                      (row + (sy + 0.5) / samples) * scale)
                    if colour is not None:
                        alpha += 1
                        total = [t + c for t, c in zip(total, PALETTE[colour])]
            if alpha:
                pixels.append(tuple(t // alpha for t in total) + (255 * alpha // samples**2,))
            else:
                pixels.append((0, 0, 0, 0))
        rows.append(pixels)
    return rows


def pngBytes(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    size = len(rows)
    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def dibBytes(rows):
    """A 32-bit icon image: header, BGRA rows and AND mask, both bottom-up."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    maskStride = ((size + 31) // 32) * 4
    colours, mask = b"", b""
    for row in reversed(rows):
        colours += b"".join(bytes((b, g, r, a)) for r, g, b, a in row)
        bits = 0
        for col, (_, _, _, alpha) in enumerate(row):
            if alpha == 0:
                bits |= 1 << (maskStride * 8 - 1 - col)
        mask += bits.to_bytes(maskStride, "big")
    return header + colours + mask


def icoBytes(sizes):
    images = [pngBytes(smoothImage(size)) if size == 256 else dibBytes(smoothImage(size)) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def svgText():
    def hexColour(index):
        return "#%02x%02x%02x" % PALETTE[index]
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 32 32">']
    for colour, polygon in SHAPES:
        points = " ".join("%g,%g" % point for point in polygon)
        lines.append('  <polygon fill="%s" points="%s"/>' % (hexColour(colour), points))
    return "\n".join(lines + ["</svg>", ""])


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def main():
    res = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    write(os.path.join(res, "velmora.ico"), icoBytes([16, 24, 32, 48, 256]))
    for size in (16, 32, 48, 256):
        write(os.path.join(res, "icons", "hicolor", "%dx%d" % (size, size), "apps", "velmora.png"),
              pngBytes(smoothImage(size)))
    write(os.path.join(res, "icons", "hicolor", "scalable", "apps", "velmora.svg"),
          svgText().encode())


if __name__ == "__main__":
    main()
