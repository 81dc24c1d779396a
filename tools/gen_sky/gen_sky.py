#!/usr/bin/env python3
"""Draws the level skies: one panorama per palette, with clouds, stars where the night has them, and no sun.

    tools/gen_sky/gen_sky.py [--out assets/Sky] [--only NAME] [--jobs N]

Each sky is an equirectangular panorama of 1024 x 512 (RGBA PNG): the columns go once round the horizon (column 0
faces -x, the middle column +x, a quarter of the way +z... as u = atan2(z, x) / 2 pi + 1/2), the top row is straight
up, the middle row the horizon and the bottom row straight down. The renderer bakes it into a cube map once when a
level loads and adds the sun itself at the direction the level's light shines from, so the sun always stands where
the shadows say it is. Alpha is how open the sky is at that point: 1 clear, lower behind clouds, so the sun disc
hides behind a cloud that passes in front of it.

Clouds lie on a flat layer overhead, so they shrink and crowd towards the horizon as real ones do; the noise loses
its fine octaves where a pixel would span several of their cells, which keeps the horizon free of sparkle.
Python 3 standard library only; the output is deterministic and committed, so run this only to change the skies.
"""
import argparse
import math
import os
import struct
import sys
import zlib
from multiprocessing import Pool

W, H = 1024, 512


def rgb(h):
    h = h.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# Palettes: gradient stops from the zenith (0) to the horizon (1); the colour under the horizon; cloud layers.
# cover: share of the sky the cumulus layer hides (0..1); scale: cloud cells per unit of the layer (smaller = bigger
# clouds); lit/shade: the clouds' bright edge and their thick belly; cirrus: high thin streaks.
SKIES = {
    'dawn': dict(stops=[(0.0, '#2c3180'), (0.45, '#8c6ab0'), (0.78, '#ff9d7a'), (1.0, '#ffd9a8')], below='#e9b8a6',
                 cumulus=dict(cover=0.34, scale=1.4, lit='#ffe4cc', shade='#c8909e', seed=3),
                 cirrus=dict(amount=0.55, color='#ffc8a8', seed=4), stars=0.25),
    'noon': dict(stops=[(0.0, '#1f74e0'), (0.55, '#5cb4fa'), (1.0, '#d4f0ff')], below='#c4e2f4',
                 cumulus=dict(cover=0.34, scale=1.5, lit='#ffffff', shade='#c2d2e4', seed=5),
                 cirrus=dict(amount=0.35, color='#ffffff', seed=6), stars=0.0),
    'sunset': dict(stops=[(0.0, '#35287a'), (0.38, '#a8408c'), (0.72, '#ff7a3a'), (1.0, '#ffd060')], below='#f0a070',
                   cumulus=dict(cover=0.4, scale=1.4, lit='#ffb880', shade='#a04c74', seed=7),
                   cirrus=dict(amount=0.6, color='#ffa070', seed=8), stars=0.12),
    'night': dict(stops=[(0.0, '#050818'), (0.6, '#101c4a'), (1.0, '#27407e')], below='#1c2a52',
                  cumulus=dict(cover=0.22, scale=1.3, lit='#3a4c80', shade='#141c3a', seed=11),
                  cirrus=dict(amount=0.25, color='#4a5a90', seed=12), stars=1.0),
    'storm': dict(stops=[(0.0, '#262c3a'), (0.6, '#465064'), (1.0, '#7a8498')], below='#5a6476',
                  cumulus=dict(cover=0.9, scale=1.2, lit='#6a7488', shade='#2a303e', seed=13),
                  cirrus=None, stars=0.0),
    'snow': dict(stops=[(0.0, '#8ea8cc'), (0.6, '#cddbec'), (1.0, '#f2f6fb')], below='#e4ecf4',
                 cumulus=dict(cover=0.62, scale=1.3, lit='#ffffff', shade='#b4c2d6', seed=17),
                 cirrus=dict(amount=0.3, color='#ffffff', seed=18), stars=0.0),
    'neon': dict(stops=[(0.0, '#0b0522'), (0.5, '#3a0e6a'), (0.86, '#b8188a'), (1.0, '#ff5ab0')], below='#5a1a6a',
                 cumulus=dict(cover=0.2, scale=1.2, lit='#ff6ad0', shade='#3a1060', seed=19),
                 cirrus=dict(amount=0.45, color='#ff4fd0', seed=20), stars=0.6),
}


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def mix(a, b, t):
    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t)


def hash2(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, y, seed):
    ix, iy = math.floor(x), math.floor(y)
    fx, fy = x - ix, y - iy
    ux, uy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = hash2(ix, iy, seed), hash2(ix + 1, iy, seed)
    c, d = hash2(ix, iy + 1, seed), hash2(ix + 1, iy + 1, seed)
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy


def filtered_fbm(x, y, seed, footprint, octaves=6):
    """fbm whose octaves fade to their mean once a pixel spans more than about a third of their cells."""
    total, amp, norm, f = 0.0, 0.5, 0.0, 1.0
    for o in range(octaves):
        keep = clamp(1.6 - footprint * f * 3.0)
        if keep > 0.0:
            total += amp * (keep * value_noise(x * f, y * f, seed + o * 17) + (1.0 - keep) * 0.5)
        else:
            total += amp * 0.5
        norm += amp
        f *= 2.0
        amp *= 0.5
    return total / norm


def gradient(stops, t):
    stops = [(p, rgb(c)) for p, c in stops]
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            (t0, c0), (t1, c1) = stops[i - 1], stops[i]
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def layer_point(dx, dy, dz, scale):
    """Where a view direction meets a flat layer one unit overhead, in cells, and how many cells a pixel spans."""
    k = 1.0 / dy
    footprint = (math.pi / H) * k * k * scale
    return dx * k * scale, dz * k * scale, footprint


def sky_pixel(name, x, y):
    sky = SKIES[name]
    az = ((x + 0.5) / W - 0.5) * 2.0 * math.pi
    el = (0.5 - (y + 0.5) / H) * math.pi
    ce = math.cos(el)
    dx, dy, dz = ce * math.cos(az), math.sin(el), ce * math.sin(az)
    horizon = gradient(sky['stops'], 1.0)
    if el < 0:
        return mix(horizon, rgb(sky['below']), smoothstep(0.0, 0.5, -el)) + (1.0,)
    c = gradient(sky['stops'], 1.0 - el / (math.pi / 2))
    openness = 1.0

    stars = sky['stars']
    if stars > 0:
        # One star in a few hundred pixels, fewer per pixel towards the zenith (rows crowd there), fading low down.
        h = hash2(x, y, 91)
        if h > 1.0 - 0.006 * stars * ce:
            b = (0.35 + 0.65 * hash2(x, y, 92)) * smoothstep(0.05, 0.45, el)
            c = mix(c, (1.0, 0.97, 0.9), b)

    cirrus = sky['cirrus']
    if cirrus and dy > 0.02:
        px, pz, fp = layer_point(dx, dy, dz, 0.35)
        # Streaks: stretched across one way of the layer.
        n = filtered_fbm(px * 0.6, pz * 3.5, cirrus['seed'], fp * 3.5, 4)
        a = smoothstep(0.52, 0.78, n) * cirrus['amount'] * smoothstep(0.02, 0.2, dy)
        c = mix(c, rgb(cirrus['color']), a)
        openness -= a * 0.3

    cu = sky['cumulus']
    if cu and dy > 0.01:
        px, pz, fp = layer_point(dx, dy, dz, cu['scale'])
        n = filtered_fbm(px, pz, cu['seed'], fp)
        th = 0.5 + (0.5 - cu['cover']) * 0.32
        density = smoothstep(th - 0.03, th + 0.09, n)
        # Low down the clouds crowd into a thin band of haze instead of a white wall or a hard line.
        far = 1.0 - smoothstep(0.02, 0.2, dy)
        density = density + (cu['cover'] * 0.45 - density) * far
        density *= smoothstep(0.0, 0.05, dy)
        thick = clamp((n - th) / 0.14)
        col = mix(rgb(cu['lit']), rgb(cu['shade']), thick * 0.7)
        c = mix(c, col, density)
        openness -= density * 0.95
    return c + (clamp(openness),)


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        raw.append(0)
        raw.extend(row)

    def chunk(tag, data):
        body = tag + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    png = b'\x89PNG\r\n\x1a\n'
    png += chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9))
    png += chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(png)


def draw_row(args):
    name, y = args
    row = bytearray()
    for x in range(W):
        row.extend(max(0, min(255, int(round(v * 255.0)))) for v in sky_pixel(name, x, y))
    return bytes(row)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--out', default=os.path.join(os.path.dirname(__file__), '..', '..', 'assets', 'Sky'))
    ap.add_argument('--only', help='draw only this sky')
    ap.add_argument('--jobs', type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args()
    names = [args.only] if args.only else sorted(SKIES)
    for name in names:
        if name not in SKIES:
            sys.exit('gen_sky: there is no sky "%s" (skies: %s)' % (name, ', '.join(sorted(SKIES))))
    with Pool(args.jobs) as pool:
        for name in names:
            rows = pool.map(draw_row, [(name, y) for y in range(H)], chunksize=8)
            path = os.path.normpath(os.path.join(args.out, name + '.png'))
            write_png(path, W, H, rows)
            print(path)


if __name__ == '__main__':
    main()
