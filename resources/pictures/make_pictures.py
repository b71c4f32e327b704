#!/usr/bin/env python3
"""Draws the about box's picture, the ten product pictures of the showcase and the
showcase's background as palette PNG files (few colours, so they stay small).
Run from this folder: python3 make_pictures.py"""
import math
import struct
import zlib

W, H = 100, 134  # product and about pictures


class Canvas:
    def __init__(self, width, height, palette, fill=0):
        self.w, self.h = width, height
        self.palette = palette  # list of (r, g, b); pixels hold indices
        self.px = [[fill] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = c

    def frame(self, x0, y0, x1, y1, c):
        self.rect(x0, y0, x1, y0 + 1, c)
        self.rect(x0, y1 - 1, x1, y1, c)
        self.rect(x0, y0, x0 + 1, y1, c)
        self.rect(x1 - 1, y0, x1, y1, c)

    def ellipse(self, cx, cy, rx, ry, c, ring=0):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                d = ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2
                inner = ((x - cx) / max(rx - ring, 0.1)) ** 2 + ((y - cy) / max(ry - ring, 0.1)) ** 2
                if d <= 1 and (ring == 0 or inner > 1):
                    self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            self.rect(int(x - width / 2 + 0.5), int(y - width / 2 + 0.5),
                      int(x - width / 2 + 0.5) + width, int(y - width / 2 + 0.5) + width, c)

    def polygon(self, points, c):
        ys = [p[1] for p in points]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            xs = []
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[0::2], xs[1::2]):
                self.rect(int(round(a)), y, int(round(b)), y + 1, c)

    def save(self, path):
        raw = b"".join(b"\x00" + bytes(row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 3, 0, 0, 0)))
            f.write(chunk(b"PLTE", b"".join(bytes(c) for c in self.palette)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
            f.write(chunk(b"IEND", b""))


# Shared palette of the small pictures: 0 background, 1 white, 2 black, 3 grey,
# 4..6 the box colour (front, side, top), 7 emblem ink, 8 accent.
def box_palette(front, ink, accent):
    side = tuple(int(v * 0.65) for v in front)
    top = tuple(min(255, int(v * 0.6 + 255 * 0.4)) for v in front)
    return [(236, 233, 216), (255, 255, 255), (20, 20, 30), (150, 150, 150), front, side, top, ink, accent]


def product_box(front, ink, accent, emblem):
    """A boxed product seen from a little above and to the right, an emblem on its front."""
    c = Canvas(W, H, box_palette(front, ink, accent))
    x0, y0, x1, y1, d = 8, 22, 80, 126, 12
    c.polygon([(x0, y0), (x0 + d, y0 - d), (x1 + d, y0 - d), (x1, y0)], 6)   # top
    c.polygon([(x1, y0), (x1 + d, y0 - d), (x1 + d, y1 - d), (x1, y1)], 5)   # side
    c.rect(x0, y0, x1, y1, 4)                                              # front
    c.frame(x0, y0, x1, y1, 2)
    c.line(x1, y0, x1 + d, y0 - d, 2)
    c.line(x1 + d, y0 - d, x1 + d, y1 - d, 2)
    c.line(x1, y1 - 1, x1 + d, y1 - d, 2)
    c.line(x0, y0, x0 + d, y0 - d, 2)
    c.line(x0 + d, y0 - d, x1 + d, y0 - d, 2)
    c.rect(x0 + 8, y0 + 14, x1 - 8, y0 + 70, 1)                            # emblem panel
    c.frame(x0 + 8, y0 + 14, x1 - 8, y0 + 70, 3)
    for i in range(3):                                                     # a name strip
        c.rect(x0 + 10, y0 + 80 + i * 6, x1 - 10 - (14 if i == 2 else 0), y0 + 83 + i * 6, 1)
    emblem(c, (x0 + x1) // 2, y0 + 42)
    return c


def cylinder(stripes):
    def draw(c, cx, cy):
        for i in range(3):
            y = cy - 16 + i * 11
            c.rect(cx - 18, y, cx + 18, y + 11, 7)
            c.ellipse(cx, y + 11, 18, 5, 7)
        c.ellipse(cx, cy - 16, 18, 5, 8)
        for i in range(stripes):
            c.line(cx - 12 + i * 8, cy + 4, cx - 12 + i * 8, cy + 18, 1, 2)
    return draw


def squeeze(c, cx, cy):
    c.rect(cx - 9, cy - 12, cx + 9, cy + 12, 8)
    c.frame(cx - 9, cy - 12, cx + 9, cy + 12, 2)
    for s in (-1, 1):
        c.polygon([(cx + s * 26, cy - 8), (cx + s * 14, cy), (cx + s * 26, cy + 8)], 7)
        c.rect(min(cx + s * 26, cx + s * 32), cy - 3, max(cx + s * 26, cx + s * 32), cy + 3, 7)


def download(c, cx, cy):
    c.rect(cx - 6, cy - 22, cx + 6, cy, 7)
    c.polygon([(cx - 15, cy - 2), (cx + 15, cy - 2), (cx, cy + 13)], 7)
    c.rect(cx - 22, cy + 16, cx + 22, cy + 21, 8)


def web(c, cx, cy):
    for k in range(8):
        a = k * math.pi / 4
        c.line(cx, cy, cx + 24 * math.cos(a), cy + 24 * math.sin(a), 3)
    for r in (8, 15, 22):
        pts = [(cx + r * math.cos(k * math.pi / 4), cy + r * math.sin(k * math.pi / 4)) for k in range(9)]
        for a, b in zip(pts, pts[1:]):
            c.line(a[0], a[1], b[0], b[1], 7)
    c.ellipse(cx + 6, cy - 5, 5, 4, 2)
    c.ellipse(cx + 6, cy - 11, 3, 3, 2)
    for s in (-1, 1):
        for k in (-1, 0, 1):
            c.line(cx + 6, cy - 5, cx + 6 + s * 9, cy - 5 + k * 5, 2)


def pencil(c, cx, cy):
    c.line(cx - 18, cy + 18, cx + 14, cy - 14, 8, 8)
    c.line(cx + 14, cy - 14, cx + 20, cy - 20, 3, 8)
    c.polygon([(cx - 23, cy + 23), (cx - 21, cy + 13), (cx - 13, cy + 21)], 2)
    c.line(cx - 26, cy + 25, cx + 4, cy + 25, 7, 2)


def globe(c, cx, cy):
    c.ellipse(cx, cy, 22, 22, 8)
    c.ellipse(cx, cy, 22, 22, 7, 2)
    c.ellipse(cx, cy, 10, 22, 7, 2)
    c.rect(cx - 1, cy - 22, cx + 1, cy + 22, 7)
    for y in (-11, 0, 11):
        half = int(math.sqrt(22 * 22 - y * y))
        c.rect(cx - half, cy + y - 1, cx + half, cy + y + 1, 7)


def envelope(c, cx, cy):
    c.rect(cx - 22, cy - 12, cx + 22, cy + 16, 1)
    c.frame(cx - 22, cy - 12, cx + 22, cy + 16, 7)
    c.line(cx - 22, cy - 12, cx, cy + 4, 7, 2)
    c.line(cx + 22, cy - 12, cx, cy + 4, 7, 2)
    c.polygon([(cx + 6, cy - 14), (cx + 26, cy - 26), (cx + 18, cy - 12)], 8)
    c.polygon([(cx + 2, cy - 14), (cx + 16, cy - 30), (cx + 12, cy - 14)], 8)


def cards(c, cx, cy):
    for dx, dy, col in ((-8, 4, 3), (4, -2, 1)):
        c.rect(cx + dx - 12, cy + dy - 18, cx + dx + 12, cy + dy + 18, col)
        c.frame(cx + dx - 12, cy + dy - 18, cx + dx + 12, cy + dy + 18, 2)
    hx, hy = cx + 4, cy - 4
    c.ellipse(hx - 4, hy, 5, 5, 8)
    c.ellipse(hx + 4, hy, 5, 5, 8)
    c.polygon([(hx - 9, hy + 1), (hx + 9, hy + 1), (hx, hy + 12)], 8)


# Picture files by product; the showcase maps its picture indices to these.
PRODUCTS = [
    ("vendrake_database", (40, 90, 160), (30, 60, 120), (120, 170, 230), cylinder(1)),
    ("vendrake_professional", (110, 50, 140), (70, 30, 100), (190, 150, 220), cylinder(2)),
    ("vendrake_server", (40, 120, 90), (20, 80, 60), (140, 210, 170), cylinder(3)),
    ("squeezel", (200, 120, 30), (120, 60, 10), (250, 220, 120), squeeze),
    ("fetchwick", (30, 130, 170), (20, 80, 120), (90, 200, 120), download),
    ("creepling", (90, 90, 100), (60, 60, 70), (200, 200, 210), web),
    ("postwing", (180, 50, 50), (120, 30, 30), (240, 180, 60), envelope),
    ("roamlet", (30, 100, 140), (20, 60, 110), (120, 200, 140), globe),
    ("cardwhist", (20, 110, 60), (20, 20, 30), (200, 30, 40), cards),
    ("sketchet", (150, 120, 60), (70, 50, 20), (240, 200, 60), pencil),
]


def about_picture():
    """A page with lines of text and a quill, the application's mark, on a tall card."""
    c = Canvas(W, H, [(236, 233, 216), (255, 255, 255), (40, 70, 120), (90, 120, 170), (200, 60, 40), (180, 180, 180)])
    c.rect(14, 10, 84, 124, 5)
    c.rect(10, 6, 80, 120, 1)
    c.frame(10, 6, 80, 120, 2)
    for i, y in enumerate(range(22, 104, 10)):
        c.rect(18, y, 72 - (16 if i % 3 == 2 else 0), y + 3, 3)
    c.line(94, 8, 46, 96, 4, 3)
    c.polygon([(94, 8), (84, 40), (72, 34)], 4)
    return c


def background():
    """Soft bands of colour from top to bottom with a pale sweep across: quiet behind
    the pictures and cheap to store."""
    bands = 24
    top, bottom = (214, 226, 240), (246, 244, 236)
    palette = [tuple(int(top[k] + (bottom[k] - top[k]) * i / (bands - 1)) for k in range(3)) for i in range(bands)]
    palette.append((255, 255, 255))
    c = Canvas(935, 850, palette)
    for y in range(850):
        c.rect(0, y, 935, y + 1, min(bands - 1, y * bands // 850))
    for x in range(935):
        y = int(230 + 60 * math.sin(x / 935 * math.pi * 1.5))
        c.rect(x, y, x + 1, y + 3, bands)
    return c


if __name__ == "__main__":
    for name, front, ink, accent, emblem in PRODUCTS:
        product_box(front, ink, accent, emblem).save(f"{name}.png")
    about_picture().save("about.png")
    background().save("showcase_background.png")
