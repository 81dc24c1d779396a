#!/usr/bin/env python3
"""Draws the gallery's 3D textures and sky gradients (plain Python, no picture library).

    tools/gen_render_textures/gen_render_textures.py [assets-dir]

Writes assets/Textures/Gallery/*.png (tiling ground textures) and assets/Sky/Gallery/*.png (sky gradients: the
top row is straight up, the middle row the horizon, the bottom row straight down). The output is committed; run
this again only to change the pictures.
"""
import math
import os
import struct
import sys
import zlib


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..255, y from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def noise(x, y, seed):
    """Cheap repeatable hash noise in 0..1."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 65535.0


def grid(x, y, size=256):
    """A toy play-mat tile: a slightly shaded field with a thin light line round it (tinted by the material)."""
    base = hex_rgb("#dcdcdc")
    line = hex_rgb("#ffffff")
    u = min(x + 0.5, size - 0.5 - x)
    v = min(y + 0.5, size - 0.5 - y)
    d = min(u, v)
    t = 1.0 - max(0.0, min(1.0, (d - 1.0) / 1.0))
    c = lerp(base, line, t)
    grain = (noise(x, y, 7) - 0.5) * 6
    return (c[0] + grain, c[1] + grain, c[2] + grain, 255)


def asphalt(x, y, size=128):
    """Dark road grey with fine grain and a few lighter stones; tiles seamlessly."""
    g = 62 + (noise(x, y, 3) - 0.5) * 18 + (noise(x // 2, y // 2, 5) - 0.5) * 10
    if noise(x, y, 11) > 0.985:
        g += 30
    return (g, g + 1, g + 4, 255)


def sky(stops):
    """A vertical gradient through (position 0..1 from the top, colour) stops."""
    stops = [(p, hex_rgb(c)) for p, c in stops]

    def pixel(x, y, height=256):
        t = y / (height - 1)
        for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
            if p0 <= t <= p1:
                k = (t - p0) / (p1 - p0) if p1 > p0 else 0
                k = k * k * (3 - 2 * k)
                c = lerp(c0, c1, k)
                return (c[0], c[1], c[2], 255)
        c = stops[-1][1]
        return (c[0], c[1], c[2], 255)

    return pixel


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    write_png(os.path.join(root, "Textures", "Gallery", "grid.png"), 256, 256, grid)
    write_png(os.path.join(root, "Textures", "Gallery", "asphalt.png"), 128, 128, asphalt)
    write_png(os.path.join(root, "Sky", "Gallery", "day.png"), 4, 256,
              sky([(0.0, "#2f6fd6"), (0.35, "#78aef0"), (0.5, "#dcecfa"), (0.56, "#b9cde0"), (1.0, "#6f8499")]))
    write_png(os.path.join(root, "Sky", "Gallery", "dusk.png"), 4, 256,
              sky([(0.0, "#1d2b64"), (0.3, "#7b4397"), (0.45, "#f08a5d"), (0.5, "#ffd39b"), (0.58, "#6b4f6b"),
                   (1.0, "#2a2140")]))


if __name__ == "__main__":
    main()
