#!/usr/bin/env python3
"""Draws the application icon (a page with text lines and a quill stroke) as PNG
files of 32 and 48 pixels, in a palette of few colours, for the windows; and the
same picture for the desktop's icon theme: PNG files at the theme's usual sizes
and an SVG drawing, under hicolor/. Run from this folder."""
import os
import struct
import zlib

THEME_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def png(path, size, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def draw(size):
    s = size / 32.0
    clear = (0, 0, 0, 0)
    page = (255, 255, 255, 255)
    edge = (40, 70, 120, 255)
    line = (90, 120, 170, 255)
    quill = (200, 60, 40, 255)
    px = [[clear] * size for _ in range(size)]
    x0, y0, x1, y1 = int(5 * s), int(2 * s), int(25 * s), int(30 * s)
    for y in range(y0, y1):
        for x in range(x0, x1):
            border = x in (x0, x1 - 1) or y in (y0, y1 - 1)
            px[y][x] = edge if border else page
    for i, ly in enumerate(range(int(8 * s), int(26 * s), max(2, int(4 * s)))):
        end = x1 - int(4 * s) - (int(6 * s) if i % 3 == 2 else 0)
        for x in range(x0 + int(3 * s), end):
            px[ly][x] = line
    for t in range(int(14 * s)):
        x, y = int(29 * s) - t, int(4 * s) + t
        for w in range(max(1, int(2 * s))):
            if 0 <= x + w < size and 0 <= y < size:
                px[y][x + w] = quill
    return px


def svg():
    """The same page, lines and quill on the 32-unit grid the pixels are drawn on."""
    parts = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">',
        '<rect x="5.5" y="2.5" width="19" height="27" fill="#ffffff" stroke="#284678" stroke-width="1"/>',
    ]
    for i, ly in enumerate(range(8, 26, 4)):
        end = 25 - 4 - (6 if i % 3 == 2 else 0)
        parts.append(f'<rect x="8" y="{ly}" width="{end - 8}" height="1" fill="#5a78aa"/>')
    parts.append('<path d="M30 4 L17 17" stroke="#c83c28" stroke-width="2" stroke-linecap="square"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


for n in (32, 48):
    png(f"quelt{n}.png", n, draw(n))

for n in THEME_SIZES:
    folder = f"hicolor/{n}x{n}/apps"
    os.makedirs(folder, exist_ok=True)
    png(f"{folder}/quelt-editor.png", n, draw(n))
os.makedirs("hicolor/scalable/apps", exist_ok=True)
with open("hicolor/scalable/apps/quelt-editor.svg", "w") as f:
    f.write(svg())
