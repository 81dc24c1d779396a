#!/usr/bin/env python3
"""Draws the track textures that the road pictures of gen_pictures do not cover (the crash-barrier rails).

    tools/gen_track_textures/gen_track_textures.py [--out assets/Textures/Track]

rail.png (64 x 256, RGBA): a steel barrier seen from the road. Across (x, left to right) is the rail's height from
the road up, along (y) one repeat of the road's texture length, with a post every third of it. It is grey on white,
so the level's rail colour (the vertex colours) tints it. Python 3 standard library only; the output is committed.
"""
import argparse
import math
import os
import struct
import zlib

W, H = 64, 256


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def hash01(x, y):
    h = (x * 374761393 + y * 668265263) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def rail_pixel(x, y):
    u = (x + 0.5) / W   # 0 at the road, 1 at the top
    v = (y + 0.5) / H   # along the road, tiling
    # The beam: a bright band with two grooves pressed along it, over a darker foot near the road.
    shade = 0.92
    for groove in (0.5, 0.74):
        shade -= 0.28 * math.exp(-((u - groove) / 0.045) ** 2)
    shade += 0.08 * math.exp(-((u - 0.62) / 0.05) ** 2)   # the ridge between them catches the light
    shade -= 0.35 * (1.0 - smoothstep(0.12, 0.3, u))        # the foot, in the rail's own shadow
    shade -= 0.2 * smoothstep(0.9, 1.0, u)                  # the rolled top edge
    # A post every third of the repeat, with the bolts that hold the beam.
    for k in range(3):
        d = abs(((v - (k + 0.5) / 3.0) + 0.5) % 1.0 - 0.5) * H
        shade -= 0.3 * (1.0 - smoothstep(5.0, 7.0, d)) * (1.0 - smoothstep(0.82, 0.9, u))
        if d < 3.0 and abs(u - 0.62) < 0.05:
            shade += 0.25
    # A little grain, so that the steel is not plastic.
    shade += (hash01(x, y) - 0.5) * 0.05
    g = int(round(clamp(shade) * 255))
    return (g, g, min(255, g + 4), 255)


def write_png(path, width, height, pixel):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Textures', 'Track'))
    args = ap.parse_args()
    path = os.path.normpath(os.path.join(args.out, 'rail.png'))
    write_png(path, W, H, rail_pixel)
    print(path)


if __name__ == '__main__':
    main()
