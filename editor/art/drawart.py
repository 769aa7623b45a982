#!/usr/bin/env python3
"""Draws the programs' pictures: the editor's ten 16x16 toolbar pictures
(toolbar-0..9.png, in the toolbar's order) and its two 48x48 icons (quillo.png,
the program's own, and script.png, for script files), and the companion tool's
chess-pawn icon in 48, 32 and 16 pixels (tool/art/pawn-N.png). Needs only the
standard library.

Run from anywhere: python3 editor/art/drawart.py
"""

import math
import os
import struct
import zlib

SS = 5  # subsamples per pixel along each axis


def hexrgb(h, a=255):
    h = h.lstrip('#')
    return (int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16), a)


class Canvas:
    def __init__(self, size):
        self.w = self.h = size
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(size)] for _ in range(size)]

    def fill(self, inside, colour, box=None):
        """Composites `colour` (RGBA tuple, or a function of x, y giving one) over
        every pixel, weighted by the share of its subsamples that `inside` accepts."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SS):
                    for sx in range(SS):
                        if inside(x + (sx + 0.5) / SS, y + (sy + 0.5) / SS):
                            hits += 1
                if not hits:
                    continue
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                self._over(x, y, c, hits / (SS * SS))

    def _over(self, x, y, c, cover):
        r, g, b, a = self.px[y][x]
        sa = c[3] / 255.0 * cover
        na = sa + a * (1 - sa)
        if na <= 0:
            return
        mix = lambda s, d: (s * sa + d * a * (1 - sa)) / na
        self.px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), na)

    def png(self):
        raw = b''
        for row in self.px:
            raw += b'\0' + b''.join(
                struct.pack('4B', *(int(round(min(255, max(0, v)))) for v in (p[0], p[1], p[2], p[3] * 255)))
                for p in row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xffffffff)

        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# Shapes: functions of a point that say whether it lies inside.

def polygon(points):
    def inside(x, y):
        odd = False
        n = len(points)
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                odd = not odd
        return odd
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def rounded(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, start=None, end=None):
    """The band between radii r0 and r1; with start/end (degrees, clockwise from
    east, y down) only that arc of it."""
    def inside(x, y):
        d = (x - cx) ** 2 + (y - cy) ** 2
        if not (r0 * r0 <= d <= r1 * r1):
            return False
        if start is None:
            return True
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        s, e = start % 360, end % 360
        return s <= a <= e if s <= e else (a >= s or a <= e)
    return inside


def line(ax, ay, bx, by, width):
    def inside(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx, ay + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= (width / 2) ** 2
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(shape, cut):
    return lambda x, y: shape(x, y) and not cut(x, y)


def vgrad(top, bottom, y0, y1):
    """A vertical gradient from `top` at y0 to `bottom` at y1."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return colour


def outlined(cv, shape, fill, edge, inset):
    """`shape` drawn in `edge`, with its interior (the shape shrunk by `inset`) in `fill`."""
    cv.fill(shape, edge)
    cv.fill(lambda x, y: all(shape(x + dx, y + dy) for dx, dy in
                             ((inset, 0), (-inset, 0), (0, inset), (0, -inset),
                              (inset * .7, inset * .7), (-inset * .7, inset * .7),
                              (inset * .7, -inset * .7), (-inset * .7, -inset * .7))), fill)


# Colours.
INK = hexrgb('3a3a3a')
PAPER = hexrgb('ffffff')
PAPER_SHADE = hexrgb('e4e8ee')
EDGE = hexrgb('6b7480')
BLUE = hexrgb('2f6fc4')
BLUE_DARK = hexrgb('1d4a8a')
GLASS = hexrgb('cfe6fb')
GREEN = hexrgb('2e9e3e')
GREEN_DARK = hexrgb('1f7a2c')
FOLDER = hexrgb('f2c24f')
FOLDER_DARK = hexrgb('c48f1b')
STEEL = hexrgb('8a96a6')
STEEL_DARK = hexrgb('4d5866')
ORANGE = hexrgb('e07b1f')
TEAL = hexrgb('1f6f78')
TEAL_DARK = hexrgb('134a51')
CREAM = hexrgb('fbf4e2')


def page(cv, x0, y0, x1, y1, fold, lines=True, s=1.0):
    body = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    outlined(cv, body, vgrad(PAPER, PAPER_SHADE, y0, y1), EDGE, 1.0 * s)
    cv.fill(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), PAPER_SHADE)
    cv.fill(union(line(x1 - fold, y0, x1 - fold, y0 + fold, 1.0 * s),
                  line(x1 - fold, y0 + fold, x1, y0 + fold, 1.0 * s)), EDGE)
    if lines:
        y = y0 + fold + 2.0 * s
        while y < y1 - 2.5 * s:
            cv.fill(rect(x0 + 2.5 * s, y, x1 - 2.5 * s - (((int(y) * 7) % 3) * s), y + 0.9 * s), hexrgb('9aa4b1'))
            y += 2.2 * s


def magnifier(cv, cx, cy, r, s=1.0):
    cv.fill(line(cx + r * 0.7, cy + r * 0.7, cx + r * 1.9, cy + r * 1.9, 2.6 * s), STEEL_DARK)
    cv.fill(circle(cx, cy, r), GLASS)
    cv.fill(circle(cx - r * 0.35, cy - r * 0.35, r * 0.35), hexrgb('ffffff', 200))
    cv.fill(ring(cx, cy, r - 1.1 * s, r + 0.3 * s), BLUE_DARK)


def arrow(cv, tipx, tipy, direction, size, colour, dark):
    """A thick arrow pointing right (direction 1) or left (-1), its tip at (tipx, tipy)."""
    d = direction
    head = polygon([(tipx, tipy), (tipx - d * size * 0.55, tipy - size * 0.5),
                    (tipx - d * size * 0.55, tipy + size * 0.5)])
    shaft = polygon([(tipx - d * size * 0.5, tipy - size * 0.2), (tipx - d * size, tipy - size * 0.2),
                     (tipx - d * size, tipy + size * 0.2), (tipx - d * size * 0.5, tipy + size * 0.2)])
    shape = union(head, shaft)
    cv.fill(lambda x, y: shape(x, y) or shape(x - 0.6, y) or shape(x + 0.6, y)
            or shape(x, y - 0.6) or shape(x, y + 0.6), dark)
    cv.fill(shape, colour)


def gear(cx, cy, r_out, r_in, r_hole, teeth):
    def inside(x, y):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d < r_hole:
            return False
        a = (math.atan2(dy, dx) / (2 * math.pi) * teeth) % 1.0
        return d <= (r_out if 0.25 <= a <= 0.75 else r_in)
    return inside


def draw_gear(cv, cx, cy, scale):
    g = gear(cx, cy, 7.0 * scale, 5.3 * scale, 2.0 * scale, 8)
    cv.fill(lambda x, y: g(x, y) or g(x + .6, y) or g(x - .6, y) or g(x, y + .6) or g(x, y - .6), STEEL_DARK)
    cv.fill(g, vgrad(hexrgb('c3ccd8'), STEEL, cy - 7 * scale, cy + 7 * scale))


def play(cv, x0, y0, size):
    tri = polygon([(x0, y0), (x0 + size, y0 + size / 2), (x0, y0 + size)])
    cv.fill(lambda x, y: tri(x, y) or tri(x + .7, y) or tri(x, y + .7) or tri(x, y - .7), GREEN_DARK)
    cv.fill(tri, GREEN)


def quill(cv, s, ox, oy):
    """A feather pen from the lower left to the upper right of a 48-unit square,
    scaled by `s` and moved by (ox, oy)."""
    P = lambda x, y: (ox + x * s, oy + y * s)
    # The vane: a leaf bent along the shaft, from the tip (upper right) to near the nib.
    left, right = [], []
    for i in range(0, 41):
        t = i / 40.0
        # The shaft runs from (12, 38) to (42, 6).
        bx, by = 12 + 30 * t, 38 - 32 * t
        w = 7.5 * math.sin(math.pi * min(1.0, t * 1.1)) ** 0.8 * (0.35 + 0.65 * t) if t > 0.18 else 0
        nx, ny = 32 / 43.9, 30 / 43.9  # unit normal to the shaft
        left.append(P(bx - nx * w * 0.75, by - ny * w * 0.75))
        right.append(P(bx + nx * w, by + ny * w))
    vane = polygon(left + right[::-1])
    cv.fill(lambda x, y: vane(x, y) or vane(x + s, y) or vane(x, y + s), hexrgb('8a6d3b'))
    cv.fill(vane, vgrad(CREAM, hexrgb('e9d9b4'), oy + 6 * s, oy + 38 * s))
    # Barbs: thin notches cut across the vane.
    for t in (0.45, 0.62, 0.78):
        bx, by = 12 + 30 * t, 38 - 32 * t
        cv.fill(line(*P(bx, by), *P(bx + 5.5, by + 1.5), 0.9 * s), hexrgb('b89b62'))
    # The shaft and the nib.
    cv.fill(line(*P(12, 38), *P(41, 7), 1.4 * s), hexrgb('6b4e22'))
    cv.fill(polygon([P(12.8, 37.2), P(6.5, 44.5), P(10.6, 36.6)]), INK)
    cv.fill(polygon([P(12.8, 37.2), P(14.0, 38.6), P(6.5, 44.5)]), hexrgb('1c1c1c'))


def toolbar():
    pics = []

    cv = Canvas(16)  # 0 New
    page(cv, 2.5, 1.5, 13.5, 14.5, 4, lines=False)
    cv.fill(circle(12.5, 12.5, 3.2), hexrgb('ffd23a'))
    cv.fill(union(line(12.5, 10.3, 12.5, 14.7, 1.2), line(10.3, 12.5, 14.7, 12.5, 1.2)), ORANGE)
    pics.append(cv)

    cv = Canvas(16)  # 1 Open
    back = polygon([(1, 3), (6, 3), (7.5, 4.5), (14, 4.5), (14, 13.5), (1, 13.5)])
    outlined(cv, back, FOLDER_DARK, hexrgb('8a5f0a'), 1.0)
    cv.fill(rect(2.5, 6, 12.5, 8), PAPER)
    front = polygon([(1, 13.5), (3.5, 7.5), (15.5, 7.5), (13, 13.5)])
    outlined(cv, front, vgrad(hexrgb('ffe08a'), FOLDER, 7.5, 13.5), hexrgb('8a5f0a'), 1.0)
    pics.append(cv)

    cv = Canvas(16)  # 2 Save
    disk = polygon([(1.5, 1.5), (12.5, 1.5), (14.5, 3.5), (14.5, 14.5), (1.5, 14.5)])
    outlined(cv, disk, vgrad(BLUE, BLUE_DARK, 1.5, 14.5), hexrgb('12325e'), 1.0)
    cv.fill(rect(4, 2.5, 12, 7.5), PAPER)
    cv.fill(rect(9.5, 3.2, 11, 6.8), BLUE_DARK)
    cv.fill(rect(4.5, 10, 11.5, 14.5), hexrgb('d7dde6'))
    cv.fill(rect(5.5, 11, 7, 13.5), STEEL_DARK)
    pics.append(cv)

    cv = Canvas(16)  # 3 Find
    magnifier(cv, 6.5, 6.5, 4.6)
    pics.append(cv)

    cv = Canvas(16)  # 4 Find Next
    magnifier(cv, 5.5, 5.5, 4.0)
    arrow(cv, 15.5, 12.5, 1, 6.5, GREEN, GREEN_DARK)
    pics.append(cv)

    cv = Canvas(16)  # 5 Find Prev
    magnifier(cv, 9.0, 5.5, 4.0)
    cv.px = [row[::-1] for row in cv.px]  # the handle to the lower left
    arrow(cv, 0.5, 12.5, -1, 6.5, GREEN, GREEN_DARK)
    pics.append(cv)

    cv = Canvas(16)  # 6 Replace
    outlined(cv, rounded(0.5, 0.5, 8, 7.5, 1.2), hexrgb('dbe8f8'), BLUE_DARK, 1.0)
    cv.fill(union(line(2.5, 5.8, 4.2, 2.2, 1.0), line(4.2, 2.2, 5.9, 5.8, 1.0), line(3.2, 4.5, 5.2, 4.5, 0.9)), BLUE_DARK)
    outlined(cv, rounded(8, 8.5, 15.5, 15.5, 1.2), hexrgb('fde3c8'), hexrgb('9c4c08'), 1.0)
    cv.fill(union(line(10.3, 10, 10.3, 14, 1.0), ring(11.7, 12.9, 0.6, 1.6)), hexrgb('9c4c08'))
    bend = ring(8.5, 7.5, 3.2, 4.6, 270, 0)
    cv.fill(bend, GREEN)
    cv.fill(polygon([(10.3, 7.2), (14.6, 7.2), (12.45, 10)]), GREEN)
    pics.append(cv)

    cv = Canvas(16)  # 7 Compile
    draw_gear(cv, 8, 8, 1.0)
    cv.fill(circle(8, 8, 2.0), (0, 0, 0, 0))
    pics.append(cv)

    cv = Canvas(16)  # 8 Compile/Run
    draw_gear(cv, 6, 6.5, 0.78)
    play(cv, 8.5, 7.5, 7.5)
    pics.append(cv)

    cv = Canvas(16)  # 9 Help Topics
    cv.fill(circle(8, 8, 7.3), BLUE_DARK)
    cv.fill(circle(8, 8, 6.4), vgrad(hexrgb('5b9be6'), BLUE, 1.5, 14.5))
    q = union(ring(8, 6.0, 1.3, 2.9, 160, 60), line(9.9, 7.6, 8.0, 9.0, 1.6), line(8.0, 8.9, 8.0, 10.0, 1.6),
              circle(8, 12.3, 1.05))
    cv.fill(q, PAPER)
    pics.append(cv)
    return pics


def main_icon():
    cv = Canvas(48)
    cv.fill(rounded(2, 2, 46, 46, 9), TEAL_DARK)
    cv.fill(rounded(3, 3, 45, 45, 8), vgrad(hexrgb('2f8f99'), TEAL, 3, 45))
    # Braces of a script behind the pen.
    cv.fill(union(ring(17, 14, 4, 5.6, 180, 270), line(11.4, 14, 11.4, 21, 1.6), line(11.4, 21, 8.5, 24, 1.6),
                  line(8.5, 24, 11.4, 27, 1.6), line(11.4, 27, 11.4, 33, 1.6), ring(17, 33, 4, 5.6, 90, 180)),
            hexrgb('ffffff', 110))
    quill(cv, 0.95, 3.5, 1.5)
    cv.fill(circle(9.5, 42, 2.2), hexrgb('0d2f33'))
    return cv


def script_icon():
    cv = Canvas(48)
    page(cv, 8, 2, 40, 46, 10, lines=True, s=2.0)
    # The program's pen on the page, on a small badge.
    cv.fill(rounded(22, 24, 45, 47, 5), TEAL_DARK)
    cv.fill(rounded(23, 25, 44, 46, 4.5), vgrad(hexrgb('2f8f99'), TEAL, 25, 46))
    quill(cv, 0.42, 22.5, 25.5)
    return cv


def pawn(cv, s):
    """A chess pawn standing on the floor of a 48-unit square scaled by `s`."""
    def body(x, y):
        # Sides that curve in under the collar and flare out towards the foot.
        if not (21 * s <= y <= 36 * s):
            return False
        t = (y / s - 21) / 15.0
        return abs(x / s - 24) <= 3.2 + 7.3 * t ** 2.2
    shape = union(circle(24 * s, 13 * s, 6.6 * s), rounded(15.5 * s, 19.2 * s, 32.5 * s, 23 * s, 1.8 * s), body,
                  rounded(12.5 * s, 33.5 * s, 35.5 * s, 37.5 * s, 1.6 * s),
                  rounded(10 * s, 36.5 * s, 38 * s, 42 * s, 2.0 * s))
    outlined(cv, shape, vgrad(hexrgb('fffaf0'), hexrgb('d9c9a3'), 6 * s, 42 * s), hexrgb('3b2a12'),
             max(1.0, 1.6 * s))
    # A highlight on the head, as light from the upper left.
    cv.fill(circle(21.6 * s, 10.6 * s, 2.2 * s), hexrgb('ffffff', 170))


def tool_icon(size):
    s = size / 48.0
    cv = Canvas(size)
    cv.fill(rounded(2 * s, 2 * s, 46 * s, 46 * s, 9 * s), GREEN_DARK)
    cv.fill(rounded(3 * s, 3 * s, 45 * s, 45 * s, 8 * s), vgrad(hexrgb('49b457'), GREEN, 3 * s, 45 * s))
    pawn(cv, s)
    return cv


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tool_art = os.path.join(here, '..', '..', 'tool', 'art')
    os.makedirs(tool_art, exist_ok=True)
    for size in (48, 32, 16):
        with open(os.path.join(tool_art, 'pawn-%d.png' % size), 'wb') as f:
            f.write(tool_icon(size).png())
    for i, cv in enumerate(toolbar()):
        with open(os.path.join(here, 'toolbar-%d.png' % i), 'wb') as f:
            f.write(cv.png())
    for name, cv in (('quillo.png', main_icon()), ('script.png', script_icon())):
        with open(os.path.join(here, name), 'wb') as f:
            f.write(cv.png())


if __name__ == '__main__':
    main()
