#!/usr/bin/env python3
"""Draws the program's icon and bitmaps: the three picture buttons in their four states
(U up, D down, F focused, X disabled), the banner, and the icon. Run it from anywhere; it
writes the files beside itself. Pure Python: shapes are tests on points, smoothed by
sampling each pixel 4 x 4 times."""

import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
FACE = (240, 240, 240)  # the usual button face, behind the tiles
SAMPLES = 4


class Canvas:
    def __init__(self, width, height, background, alpha=255):
        self.w, self.h = width, height
        self.px = [[list(background) + [alpha] for _ in range(width)] for _ in range(height)]

    def fill(self, inside, colour, opacity=1.0):
        """Paints `colour` where inside(x, y) holds; `colour` may be a function of (x, y)."""
        step = 1.0 / SAMPLES
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if not hits:
                    continue
                a = opacity * hits / (SAMPLES * SAMPLES)
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                p = self.px[y][x]
                for i in range(3):
                    p[i] = round(p[i] * (1 - a) + c[i] * a)
                p[3] = round(p[3] + (255 - p[3]) * a)

    def map(self, f):
        for row in self.px:
            for p in row:
                p[0], p[1], p[2] = f(p[0], p[1], p[2])

    def bgr_rows(self, with_alpha=False):
        rows = []
        for y in reversed(range(self.h)):
            row = bytearray()
            for p in self.px[y]:
                row += bytes((p[2], p[1], p[0], p[3])) if with_alpha else bytes((p[2], p[1], p[0]))
            while not with_alpha and len(row) % 4:
                row.append(0)
            rows.append(bytes(row))
        return b"".join(rows)


# Shapes: each returns a test on a point.
def rounded_rect(x0, y0, x1, y1, r):
    def inside(x, y):
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return x0 <= x <= x1 and y0 <= y <= y1 and (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring_arc(cx, cy, r_in, r_out, start, end):
    """A ring between two radii from angle `start` to `end` (degrees, clockwise from east)."""
    def inside(x, y):
        d2 = (x - cx) ** 2 + (y - cy) ** 2
        if not r_in * r_in <= d2 <= r_out * r_out:
            return False
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return (a - start) % 360 <= (end - start) % 360
    return inside


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                hit = not hit
        return hit
    return inside


def segment(xa, ya, xb, yb, width):
    def inside(x, y):
        dx, dy = xb - xa, yb - ya
        t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / (dx * dx + dy * dy)))
        return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= (width / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def vertical(top, bottom, y0, y1):
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
    return colour


# Glyphs on a 64 x 64 tile, centred at (32, 32).
def arrow_head(cx, cy, r, angle, size):
    """A triangle on the circle of radius r at `angle`, pointing clockwise."""
    a = math.radians(angle)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)  # clockwise tangent
    nx, ny = math.cos(a), math.sin(a)
    return polygon([(px + tx * size, py + ty * size), (px + nx * size * 0.9, py + ny * size * 0.9),
                    (px - nx * size * 0.9, py - ny * size * 0.9)])


def synch_glyph():
    c, r = 32, 14
    return union(ring_arc(c, c, r - 3, r + 3, 200, 330), arrow_head(c, c, r, 330, 8),
                 ring_arc(c, c, r - 3, r + 3, 20, 150), arrow_head(c, c, r, 150, 8))


def setup_glyph():
    c = 32
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        teeth.append(segment(c + 12 * math.cos(a), c + 12 * math.sin(a), c + 18 * math.cos(a),
                             c + 18 * math.sin(a), 7))
    return minus(union(circle(c, c, 14), *teeth), circle(c, c, 6))


def viewlog_glyph():
    page = minus(polygon([(20, 14), (38, 14), (46, 22), (46, 50), (20, 50)]), polygon([(37, 14), (46, 14), (46, 23)]))
    fold = polygon([(38, 14), (46, 22), (38, 22)])
    lines = union(*[segment(25, y, 41, y, 2.2) for y in (28, 33, 38, 43)])
    return page, fold, lines


TILE_TOP, TILE_BOTTOM = (74, 144, 226), (22, 80, 160)
ACCENT = (255, 166, 38)


def button(name, glyph_painter, state):
    cv = Canvas(64, 64, FACE)
    pressed = state == "D"
    off = 2 if pressed else 0
    if not pressed:
        cv.fill(rounded_rect(5, 6, 61, 62, 11), (0, 0, 0), 0.18)  # shadow
    top, bottom = (TILE_BOTTOM, TILE_TOP) if pressed else (TILE_TOP, TILE_BOTTOM)
    cv.fill(rounded_rect(3 + off, 3 + off, 59 + off, 59 + off, 11), vertical(top, bottom, 3, 59))
    cv.fill(rounded_rect(6 + off, 5 + off, 56 + off, 22 + off, 8), (255, 255, 255), 0.14)  # gloss
    glyph_painter(cv, off)
    if state == "F":
        cv.fill(minus(rounded_rect(1, 1, 63, 63, 13), rounded_rect(3.5, 3.5, 60.5, 60.5, 11)), ACCENT)
    if state == "X":
        def grey(r, g, b):
            v = round(0.3 * r + 0.59 * g + 0.11 * b)
            return tuple(round(v + (240 - v) * 0.55) for _ in range(3))
        cv.map(grey)
    return cv


def paint_synch(cv, off):
    cv.fill(shifted(synch_glyph(), off, off), (255, 255, 255))


def paint_setup(cv, off):
    cv.fill(shifted(setup_glyph(), off, off), (255, 255, 255))


def paint_viewlog(cv, off):
    page, fold, lines = viewlog_glyph()
    cv.fill(shifted(page, off, off), (255, 255, 255))
    cv.fill(shifted(fold, off, off), (200, 220, 245))
    cv.fill(shifted(lines, off, off), TILE_BOTTOM)


def phone(x0, y0, scale):
    body = rounded_rect(x0, y0, x0 + 22 * scale, y0 + 44 * scale, 4 * scale)
    screen = rounded_rect(x0 + 3 * scale, y0 + 5 * scale, x0 + 19 * scale, y0 + 21 * scale, 1.5 * scale)
    keys = union(*[circle(x0 + (5.5 + 5.5 * i) * scale, y0 + (27 + 5 * j) * scale, 1.6 * scale)
                   for i in range(3) for j in range(3)])
    return body, screen, keys


def banner():
    cv = Canvas(384, 64, FACE)
    cv.fill(rounded_rect(0, 0, 384, 64, 8), vertical((36, 98, 190), (16, 56, 128), 0, 64))
    for k in range(6):  # soft waves across the band
        cv.fill(ring_arc(192, 330 + k * 14, 300 + k * 14, 303 + k * 14, 235, 305), (255, 255, 255), 0.07)
    body, screen, keys = phone(40, 10, 1.0)
    cv.fill(body, (235, 240, 250))
    cv.fill(screen, (74, 144, 226))
    cv.fill(keys, (22, 80, 160))
    # Records travelling both ways between the phone and the computer.
    for i, x in enumerate(range(96, 272, 22)):
        cv.fill(rounded_rect(x, 22, x + 12, 28, 2), ACCENT if i % 2 == 0 else (255, 255, 255), 0.9)
        cv.fill(rounded_rect(x + 8, 36, x + 20, 42, 2), (255, 255, 255) if i % 2 == 0 else ACCENT, 0.9)
    cv.fill(polygon([(272, 19), (282, 25), (272, 31)]), ACCENT)
    cv.fill(polygon([(98, 33), (88, 39), (98, 45)]), ACCENT)
    cv.fill(rounded_rect(292, 10, 352, 48, 4), (235, 240, 250))  # the computer
    cv.fill(rounded_rect(296, 14, 348, 44, 2), vertical((74, 144, 226), (40, 100, 190), 14, 44))
    cv.fill(polygon([(315, 48), (329, 48), (333, 55), (311, 55)]), (235, 240, 250))
    for y in (20, 26, 32, 38):  # a calendar on its screen
        cv.fill(rounded_rect(301, y, 343, y + 3, 1), (255, 255, 255), 0.75)
    return cv


def icon_image(size):
    s = size / 32.0
    cv = Canvas(size, size, (0, 0, 0), alpha=0)
    cv.fill(circle(16 * s, 16 * s, 15.5 * s), vertical(TILE_TOP, TILE_BOTTOM, 0, size))
    body, screen, keys = phone(10.5 * s, 5 * s, 0.5 * s)
    cv.fill(body, (255, 255, 255))
    cv.fill(screen, (74, 144, 226))
    if size >= 32:
        cv.fill(keys, (22, 80, 160))
    c, r = 16 * s, 12.5 * s
    cv.fill(union(ring_arc(c, c, r - 1.6 * s, r + 0.4 * s, 300, 20), arrow_head(c, c, r - 0.6 * s, 20, 3.2 * s),
                  ring_arc(c, c, r - 1.6 * s, r + 0.4 * s, 120, 200), arrow_head(c, c, r - 0.6 * s, 200, 3.2 * s)),
            ACCENT)
    return cv


def write_bmp(path, cv):
    pixels = cv.bgr_rows()
    header = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(b"BM" + struct.pack("<IHHI", 14 + len(header) + len(pixels), 0, 0, 14 + len(header)))
        out.write(header + pixels)


def write_ico(path, images):
    entries, blobs = [], []
    for cv in images:
        xor = cv.bgr_rows(with_alpha=True)
        mask_row = ((cv.w + 31) // 32) * 4
        mask = bytes(mask_row * cv.h)
        header = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h * 2, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
        blobs.append(header + xor + mask)
    offset = 6 + 16 * len(images)
    for cv, blob in zip(images, blobs):
        entries.append(struct.pack("<BBBBHHII", cv.w, cv.h, 0, 0, 1, 32, len(blob), offset))
        offset += len(blob)
    with open(path, "wb") as out:
        out.write(struct.pack("<HHH", 0, 1, len(images)) + b"".join(entries) + b"".join(blobs))


def main():
    for name, painter in (("synch", paint_synch), ("setup", paint_setup), ("viewlog", paint_viewlog)):
        for state in "UDFX":
            write_bmp(os.path.join(HERE, f"{name}{state.lower()}.bmp"), button(name, painter, state))
    write_bmp(os.path.join(HERE, "banner.bmp"), banner())
    write_ico(os.path.join(HERE, "tv4korvane.ico"), [icon_image(32), icon_image(16)])


if __name__ == "__main__":
    main()
