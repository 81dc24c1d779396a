"""Big pictures: hub and loading backgrounds, environment and mode thumbnails, the VAULTER logo, sky gradients, road
textures, particles and promotion tiles."""

import math

from canvas import (Canvas, Shape, circle, rect, segment, polyline, tapered_polyline, polygon, union, intersect,
                    subtract, ring, ellipse, linear, vgrad, radial, rgb, mix, lighten, darken, shade, with_alpha,
                    WHITE, BLACK, star_points, fbm, value_noise, hash01, clamp, smoothstep)
from registry import pic
from style import PAL, toy, gloss_on, glyph_icon, drop_shadow, draw_text, text_shapes, spark
import glyphs as G

# ----------------------------------------------------------------------------------------------------------------------
# Palettes of the seven skies (the level palettes) and of the illustrated backgrounds

SKIES = {
    'dawn': dict(stops=[(0.0, rgb('#2a2f7a')), (0.45, rgb('#b06aa8')), (0.75, rgb('#ff9d7a')), (1.0, rgb('#ffd9a0'))],
                 sun=(0.72, 0.92, 0.13, rgb('#fff1c8')), stars=0.35, clouds=None),
    'noon': dict(stops=[(0.0, rgb('#1f7fe8')), (0.6, rgb('#6cc2ff')), (1.0, rgb('#d8f3ff'))],
                 sun=(0.78, 0.2, 0.07, rgb('#fffbe8')), stars=0.0, clouds=(rgb('#ffffff'), 0.55)),
    'sunset': dict(stops=[(0.0, rgb('#3b2a7a')), (0.35, rgb('#b0408a')), (0.7, rgb('#ff7a3a')), (1.0, rgb('#ffd25a'))],
                   sun=(0.5, 0.9, 0.16, rgb('#fff0a0')), stars=0.15, clouds=(rgb('#ff9a7a'), 0.35)),
    'night': dict(stops=[(0.0, rgb('#070a1e')), (0.6, rgb('#132052')), (1.0, rgb('#2a3f80'))],
                  sun=None, moon=(0.78, 0.25, 0.07), stars=1.0, clouds=None),
    'storm': dict(stops=[(0.0, rgb('#2a3040')), (0.6, rgb('#4a5468')), (1.0, rgb('#7a8498'))],
                  sun=None, stars=0.0, clouds=(rgb('#3a4254'), 0.95)),
    'snow': dict(stops=[(0.0, rgb('#9fb4d0')), (0.6, rgb('#d4e0ee')), (1.0, rgb('#f4f8fc'))],
                 sun=(0.3, 0.3, 0.06, rgb('#ffffff')), stars=0.0, clouds=(rgb('#ffffff'), 0.6), flakes=True),
    'neon': dict(stops=[(0.0, rgb('#0d0626')), (0.5, rgb('#3a0e6a')), (0.85, rgb('#c2188a')), (1.0, rgb('#ff5ab0'))],
                 sun=None, neon_sun=(0.5, 0.66, 0.2), stars=0.6, clouds=None),
}


def _stops_at(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        if t <= stops[i][0]:
            t0, c0 = stops[i - 1]
            t1, c1 = stops[i]
            return mix(c0, c1, (t - t0) / (t1 - t0))
    return stops[-1][1]


def paint_sky(cv, name, horizon=1.0, seed=1):
    """Paint the named sky over the top `horizon` fraction of the canvas (the rest keeps the horizon colour)."""
    sky = SKIES[name]
    W, H = cv.w, cv.h
    hy = H * horizon
    cv.fill_rows(lambda y: _stops_at(sky['stops'], min(1.0, y / hy)))
    if sky.get('stars'):
        n = int(W * hy / 900 * sky['stars'])
        for i in range(n):
            x = hash01(i, 1, seed) * W
            y = hash01(i, 2, seed) ** 1.6 * hy * 0.8
            r = 0.6 + hash01(i, 3, seed) * 1.2
            a = (0.4 + 0.6 * hash01(i, 4, seed)) * (1.0 - y / hy)
            cv.fill(circle(x, y, r), with_alpha(WHITE, a))
            if hash01(i, 5, seed) > 0.93:
                spark(cv, x, y, r * 4, alpha=a * 0.8)
    if sky.get('sun'):
        sx, sy, sr, sc = sky['sun']
        cx, cy, r = sx * W, sy * hy, sr * W
        cv.fill(circle(cx, cy, r * 4), radial(cx, cy, r * 4, [with_alpha(sc, 0.55), with_alpha(sc, 0.12), with_alpha(sc, 0.0)]))
        cv.fill(circle(cx, cy, r), radial(cx, cy, r, [WHITE, sc]))
    if sky.get('moon'):
        mx, my, mr = sky['moon']
        cx, cy, r = mx * W, my * hy, mr * W
        cv.fill(circle(cx, cy, r * 3), radial(cx, cy, r * 3, [rgb('#c8d8ff', 0.35), rgb('#c8d8ff', 0.0)]))
        cv.fill(subtract(circle(cx, cy, r), circle(cx + r * 0.45, cy - r * 0.2, r * 0.85)), rgb('#f4f0d8'))
    if sky.get('neon_sun'):
        nx, ny, nr = sky['neon_sun']
        cx, cy, r = nx * W, ny * hy, nr * W
        cv.fill(circle(cx, cy, r * 2.2), radial(cx, cy, r * 2.2, [rgb('#ff4fd0', 0.5), rgb('#ff4fd0', 0.0)]))
        sun = circle(cx, cy, r)
        bands = union(*[rect(cx - r, cy + r * (-0.1 + k * 0.2), cx + r, cy + r * (-0.1 + k * 0.2) + r * (0.04 + k * 0.03))
                        for k in range(6)])
        cv.fill(subtract(sun, bands), vgrad(cy - r, cy + r, [rgb('#ffe95a'), rgb('#ff4f9a')]))
    if sky.get('clouds'):
        col, dens = sky['clouds']
        _cloud_layer(cv, col, dens, hy, seed)
    if sky.get('flakes'):
        for i in range(int(W * hy / 1400)):
            x = hash01(i, 7, seed) * W
            y = hash01(i, 8, seed) * hy
            cv.fill(circle(x, y, 0.8 + hash01(i, 9, seed) * 1.6), with_alpha(WHITE, 0.85))


def _cloud_layer(cv, col, dens, hy, seed):
    """Soft fbm clouds, thicker towards the horizon."""
    W = cv.w
    sx = 4.0 / W
    sy = 8.0 / hy
    shade_c = darken(col, 0.25)

    def paint(x, y):
        n = fbm(x * sx, y * sy, seed + 5, 4)
        t = y / hy
        a = smoothstep(0.62 - dens * 0.25, 0.85 - dens * 0.2, n) * (0.35 + 0.65 * t) * min(1.0, dens + 0.3)
        c = mix(col, shade_c, clamp((n - 0.55) * 2.0))
        return (c[0], c[1], c[2], a)
    cv.fill(rect(0, 0, W, hy), paint)


def _sky_pic(name):
    def draw():
        cv = Canvas(512, 256)
        paint_sky(cv, name, 1.0, seed={'dawn': 3, 'noon': 5, 'sunset': 7, 'night': 11, 'storm': 13, 'snow': 17,
                                       'neon': 19}[name])
        return cv
    return draw


for _s, _d in (('dawn', 'dawn: indigo to peach, low sun'), ('noon', 'noon: deep blue to pale, high sun, light clouds'),
               ('sunset', 'sunset: purple to orange, sun on the horizon'), ('night', 'night: navy with stars and moon'),
               ('storm', 'storm: heavy grey clouds'), ('snow', 'snow: pale grey-blue with falling flakes'),
               ('neon', 'neon: purple to magenta with a striped retro sun')):
    pic('sky/sky_%s.png' % _s, 512, 256, 'Sky gradient, %s (bottom row = horizon)' % _d)(_sky_pic(_s))

# ----------------------------------------------------------------------------------------------------------------------
# Illustrated scenes: sky, hazy sea and hills, floating stunt track


def _offset(points, dist):
    """Offset a polyline sideways by dist (positive = to the right of the direction of travel, y down)."""
    out = []
    n = len(points)
    for i in range(n):
        p0 = points[max(0, i - 1)]
        p1 = points[min(n - 1, i + 1)]
        dx = p1[0] - p0[0]
        dy = p1[1] - p0[1]
        l = math.hypot(dx, dy) or 1.0
        d = dist[i] if isinstance(dist, (list, tuple)) else dist
        out.append((points[i][0] - dy / l * d, points[i][1] + dx / l * d))
    return out


def _bezier(p0, p1, p2, p3, n):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        pts.append((u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
                    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]))
    return pts


def _dashes(points, radii_fn, lengths, colours, width_fn):
    """Split a polyline into dashes by arc length, yield (dash points, colour index, width)."""
    # cumulative length
    acc = [0.0]
    for a, b in zip(points, points[1:]):
        acc.append(acc[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
    total = acc[-1]
    out = []
    s = 0.0
    k = 0
    seg = 0
    while s < total:
        ln = lengths(s / total)
        e = min(total, s + ln)
        pts = []
        i = 0
        for j in range(len(points)):
            if s <= acc[j] <= e:
                pts.append(points[j])
        # interpolate endpoints
        def at(d):
            for j in range(1, len(acc)):
                if acc[j] >= d:
                    t = (d - acc[j - 1]) / ((acc[j] - acc[j - 1]) or 1)
                    a, b = points[j - 1], points[j]
                    return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)
            return points[-1]
        pts = [at(s)] + pts + [at(e)]
        out.append((pts, k % len(colours), width_fn(s / total)))
        s = e
        k += 1
    return out


def draw_track(cv, centre, widths, slab_col, depth, kerb=True, pillars=True, haze=None, road=None, centre_line=True,
               lamp=None):
    """A floating stunt track: pillars into the haze, a thick coloured slab, the asphalt with white edge stripes,
    red-white kerbs and a dashed centre line. `widths` are half-widths per centre point."""
    road = road if road is not None else rgb('#4a4d57')
    H = cv.h
    if pillars:
        n = len(centre)
        for i in range(2, n - 2, max(3, n // 6)):
            x, y = centre[i]
            w = widths[i] * 0.32
            top = y + depth[i] if isinstance(depth, list) else y + depth
            col = darken(slab_col, 0.35)
            fade = haze if haze is not None else col
            pil = rect(x - w, top - 4, x + w, H + 10, w * 0.3)
            cv.fill(pil, vgrad(top, min(H, top + H * 0.45), [col, with_alpha(fade, 0.0)]))
    dep = depth if isinstance(depth, list) else [depth] * len(centre)
    under = [(x, y + d) for (x, y), d in zip(centre, dep)]
    mid = [(x, y + d * 0.5) for (x, y), d in zip(centre, dep)]
    slab_w = [w * 1.02 for w in widths]
    cv.fill(tapered_polyline(under, slab_w), darken(slab_col, 0.3))
    cv.fill(tapered_polyline(mid, slab_w), slab_col)
    for i in range(0, len(centre) - 1, 1):
        pass
    top = tapered_polyline(centre, [w * 1.02 for w in widths])
    cv.fill(top, lighten(slab_col, 0.25))
    asphalt = tapered_polyline(centre, [w * 0.94 for w in widths])
    b = asphalt.bb
    cv.fill(asphalt, vgrad(b[1], b[3], [lighten(road, 0.12), road]))
    # white edge stripes
    for side in (-1, 1):
        edge = _offset(centre, [side * w * 0.8 for w in widths])
        cv.fill(tapered_polyline(edge, [w * 0.045 for w in widths]), rgb('#f4f6fa'))
    if kerb:
        for side in (-1, 1):
            edge = _offset(centre, [side * w * 0.95 for w in widths])
            wl = {id(p): w for p, w in zip(edge, widths)}
            wmap = widths
            for pts, ci, wd in _dashes(edge, None, lambda t: 10 + 44 * _lerp_list(wmap, t) / max(wmap),
                                       [rgb('#e8322e'), rgb('#ffffff')], lambda t: _lerp_list(wmap, t) * 0.08):
                cv.fill(polyline(pts, max(1.2, wd)), rgb('#e8322e') if ci == 0 else rgb('#ffffff'))
    if centre_line:
        wmap = widths
        for pts, ci, wd in _dashes(centre, None, lambda t: 8 + 30 * _lerp_list(wmap, t) / max(wmap),
                                   [1, 0], lambda t: _lerp_list(wmap, t) * 0.035):
            if ci == 0:
                cv.fill(polyline(pts, max(0.8, wd)), rgb('#ffe14a', 0.9))
    if lamp is not None:
        for i in range(1, len(centre) - 1, max(2, len(centre) // 7)):
            x, y = _offset([centre[i - 1], centre[i], centre[i + 1]], [-widths[i] * 1.0] * 3)[1]
            h = widths[i] * 1.6
            cv.fill(segment(x, y, x, y - h, max(1.0, widths[i] * 0.05)), rgb('#2a2a3a'))
            cv.fill(circle(x, y - h, widths[i] * 0.5), radial(x, y - h, widths[i] * 0.5, [with_alpha(lamp, 0.7),
                                                                                          with_alpha(lamp, 0.0)]))
            cv.fill(circle(x, y - h, max(1.5, widths[i] * 0.1)), lighten(lamp, 0.5))


def _lerp_list(vals, t):
    f = t * (len(vals) - 1)
    i = int(f)
    if i >= len(vals) - 1:
        return vals[-1]
    return vals[i] + (vals[i + 1] - vals[i]) * (f - i)


def draw_cloud(cv, cx, cy, s, col=WHITE, shade_col=None, alpha=1.0):
    shade_col = shade_col if shade_col is not None else rgb('#c8dcf0')
    puffs = union(circle(cx - s * 0.55, cy + s * 0.1, s * 0.32), circle(cx - s * 0.15, cy - s * 0.12, s * 0.42),
                  circle(cx + s * 0.3, cy - s * 0.02, s * 0.36), circle(cx + s * 0.65, cy + s * 0.14, s * 0.26),
                  rect(cx - s * 0.8, cy + s * 0.05, cx + s * 0.85, cy + s * 0.4, s * 0.18))
    cv.fill(puffs.move(0, s * 0.08), with_alpha(shade_col, 0.35 * alpha), soft=s * 0.08)
    cv.fill(puffs, vgrad(cy - s * 0.55, cy + s * 0.4, [with_alpha(col, alpha), with_alpha(mix(col, shade_col, 0.7), alpha)]))


def draw_arch(cv, cx, base_y, w, h, pillar_col):
    """Chequered finish arch."""
    pw = w * 0.09
    for x in (cx - w / 2, cx + w / 2 - pw):
        p = rect(x, base_y - h, x + pw, base_y, pw * 0.3)
        cv.fill(p.grow(2), rgb('#1a1a2a'))
        cv.fill(p, linear(x, 0, x + pw, 0, [lighten(pillar_col, 0.3), pillar_col, darken(pillar_col, 0.3)]))
    beam = rect(cx - w / 2 - pw * 0.3, base_y - h - pw * 1.6, cx + w / 2 + pw * 0.3, base_y - h + pw * 0.4, pw * 0.3)
    cv.fill(beam.grow(2.5), rgb('#1a1a2a'))
    sq = (beam.bb[3] - beam.bb[1]) / 2.0
    x0, y0 = beam.bb[0], beam.bb[1]

    def chk(x, y):
        i = int((x - x0) / sq)
        j = int((y - y0) / sq)
        return WHITE if (i + j) % 2 == 0 else rgb('#1a1a2a')
    cv.fill(beam, chk)
    gloss_on(cv, beam, alpha=0.3, height=0.4)


SCENES = {
    'day': dict(sky='noon', sea=(rgb('#8fd8ff'), rgb('#2f8ee0')), hills=(rgb('#9fd0ea'), rgb('#7ab8e0')),
                haze=rgb('#e4f6ff'), slabs=[rgb('#ff8a1f'), rgb('#1fc8c0'), rgb('#9b5cff')], lamp=None, cloud=WHITE),
    'sunset': dict(sky='sunset', sea=(rgb('#ffb080'), rgb('#7a3a8a')), hills=(rgb('#c0609a'), rgb('#8a3a8a')),
                   haze=rgb('#ffc89a'), slabs=[rgb('#2f9bff'), rgb('#ffc21a'), rgb('#3ccf4e')], lamp=None,
                   cloud=rgb('#ffd0b0')),
    'night': dict(sky='neon', sea=(rgb('#5a1a7a'), rgb('#120a30')), hills=(rgb('#3a1060'), rgb('#220a48')),
                  haze=rgb('#c03a9a'), slabs=[rgb('#1fc8c0'), rgb('#ff5fa8'), rgb('#ffc21a')], lamp=rgb('#7af0ff'),
                  cloud=None),
    'dawn': dict(sky='dawn', sea=(rgb('#ffc0a0'), rgb('#5a5aa0')), hills=(rgb('#b07aa8'), rgb('#7a5a9a')),
                 haze=rgb('#ffd8c0'), slabs=[rgb('#3ccf4e'), rgb('#ff8a1f'), rgb('#2f9bff')], lamp=None,
                 cloud=rgb('#ffe0d0')),
    'snow': dict(sky='snow', sea=(rgb('#e8f0f8'), rgb('#a8c0dc')), hills=(rgb('#ffffff'), rgb('#c8d8ea')),
                 haze=rgb('#f4f8fc'), slabs=[rgb('#2f9bff'), rgb('#f2403c'), rgb('#9b5cff')], lamp=None, cloud=WHITE),
}


def draw_scene(cv, kind, layout=0):
    """A bright stunt-track landscape. Coordinates are laid out on a 1280 x 720 frame and scaled to the canvas."""
    sc = SCENES[kind]
    W, H = cv.w, cv.h
    k = W / 1280.0
    horizon = 0.58
    hy = H * horizon
    paint_sky(cv, sc['sky'], horizon, seed=23 + layout)
    if sc['cloud'] is not None:
        for (x, y, s) in ((180, 120, 90), (520, 70, 60), (980, 150, 110), (760, 250, 55), (1180, 60, 50)):
            draw_cloud(cv, x * k, y * k * (H / (720 * k)), s * k, col=sc['cloud'],
                       shade_col=mix(sc['cloud'], sc['hills'][1], 0.5), alpha=0.95)
    # far hills with haze
    pts = [(0, hy)]
    for i in range(0, 33):
        x = i * W / 32.0
        pts.append((x, hy - (value_noise(i * 0.35, 1.0, 4 + layout) * 0.55 + 0.12) * H * 0.12))
    pts.append((W, hy))
    hills = polygon(pts)
    cv.fill(hills, vgrad(hy - H * 0.1, hy, [sc['hills'][0], sc['hills'][1]]))
    pts2 = [(0, hy)]
    for i in range(0, 25):
        x = i * W / 24.0
        pts2.append((x, hy - (value_noise(i * 0.5, 3.0, 9 + layout) * 0.5 + 0.05) * H * 0.07))
    pts2.append((W, hy))
    cv.fill(polygon(pts2), vgrad(hy - H * 0.07, hy, [mix(sc['hills'][1], sc['haze'], 0.3), sc['hills'][1]]))
    # sea below the horizon
    sea = rect(0, hy - 1, W, H)
    cv.fill(sea, vgrad(hy, H, [sc['sea'][0], sc['sea'][1]]))
    for i in range(60):
        x = hash01(i, 31, layout) * W
        y = hy + (hash01(i, 32, layout) ** 1.5) * (H - hy)
        ln = (8 + 30 * (y - hy) / (H - hy)) * k
        cv.fill(segment(x - ln, y, x + ln, y, max(0.6, 1.6 * k * (y - hy) / (H - hy) + 0.5)),
                with_alpha(WHITE, 0.25 + 0.2 * hash01(i, 33, layout)))
    # haze band on the horizon
    cv.fill(rect(0, hy - H * 0.12, W, hy + H * 0.1), lambda x, y: with_alpha(sc['haze'], 0.75 * (1.0 - abs(y - hy) / (H * 0.11)) ** 2
                                                                            if abs(y - hy) < H * 0.11 else 0.0))
    slabs = sc['slabs']
    if layout == 0:
        # far track: a gentle S across the horizon
        far = _bezier((-40 * k, 430 * k), (300 * k, 330 * k), (700 * k, 480 * k), (1320 * k, 360 * k), 40)
        draw_track(cv, far, [10 * k] * len(far), slabs[1], 9 * k, kerb=False, haze=sc['haze'], centre_line=False,
                   lamp=sc['lamp'])
        # near track: sweeps up from the bottom left into a ramp on the right
        near = _bezier((-80 * k, 760 * k), (380 * k, 520 * k), (760 * k, 700 * k), (1360 * k, 500 * k), 60)
        wid = [_lerp(95, 46, i / 60.0) * k for i in range(61)]
        draw_track(cv, near, wid, slabs[0], [w * 0.55 for w in wid], haze=sc['haze'], lamp=sc['lamp'])
        draw_arch(cv, 1040 * k, 590 * k, 150 * k, 110 * k, slabs[2])
    else:
        far = _bezier((1320 * k, 420 * k), (900 * k, 330 * k), (500 * k, 470 * k), (-40 * k, 380 * k), 40)
        draw_track(cv, far, [9 * k] * len(far), slabs[2], 8 * k, kerb=False, haze=sc['haze'], centre_line=False,
                   lamp=sc['lamp'])
        near = _bezier((1360 * k, 780 * k), (900 * k, 520 * k), (520 * k, 660 * k), (-80 * k, 520 * k), 60)
        wid = [_lerp(100, 48, i / 60.0) * k for i in range(61)]
        draw_track(cv, near, wid, slabs[0], [w * 0.55 for w in wid], haze=sc['haze'], lamp=sc['lamp'])
        draw_arch(cv, 260 * k, 560 * k, 140 * k, 105 * k, slabs[1])
    # a few toy flourishes floating in the sky
    for (x, y, r) in ((90, 330, 14), (1210, 300, 11)):
        _float_coin(cv, x * k, y * k, r * k)


def _float_coin(cv, x, y, r):
    from pics_items import draw_coin
    draw_coin(cv, x, y, r, shadow=False)


def _lerp(a, b, t):
    return a + (b - a) * t


@pic('backgrounds/hub_bg.png', 1280, 720, 'Hub background: bright noon sky, hazy sea and a floating stunt track')
def hub_bg():
    cv = Canvas(1280, 720)
    draw_scene(cv, 'day', 0)
    return cv


@pic('backgrounds/loading_bg_1.png', 1280, 720, 'Loading / start screen background 1: sunset track (picked at random)')
def loading_bg_1():
    cv = Canvas(1280, 720)
    draw_scene(cv, 'sunset', 1)
    _vignette(cv)
    return cv


@pic('backgrounds/loading_bg_2.png', 1280, 720, 'Loading / start screen background 2: neon night track')
def loading_bg_2():
    cv = Canvas(1280, 720)
    draw_scene(cv, 'night', 0)
    _vignette(cv)
    return cv


def _vignette(cv):
    W, H = cv.w, cv.h
    cv.fill(rect(0, 0, W, H), radial(W / 2, H / 2, W * 0.75, [(0.0, (0, 0, 0.1, 0.0)), (0.7, (0, 0, 0.1, 0.0)),
                                                              (1.0, (0.0, 0.0, 0.1, 0.35))], sy=H / W * 1.4))


for _i, (_kind, _lay, _d) in enumerate((('day', 0, 'Sky Islands (noon)'), ('sunset', 1, 'Sunset Bay'),
                                        ('snow', 0, 'Frost Peaks (snow)'))):
    def _env(kind=_kind, lay=_lay):
        cv = Canvas(384, 216)
        draw_scene(cv, kind, lay)
        return cv
    pic('menus/env_%d.png' % (_i + 1), 384, 216, 'Environment %d thumbnail: %s' % (_i + 1, _d))(_env)


def _mode(kind):
    def draw():
        cv = Canvas(320, 200)
        inner = Canvas(320, 200)
        draw_scene(inner, 'day' if kind == 'level' else 'dawn', 0 if kind == 'level' else 1)
        card = rect(6, 6, 314, 194, 26)
        cv.fill(card.move(0, 4).grow(2), (0.05, 0.04, 0.2, 0.3), soft=5)
        cv.fill(card.grow(4), WHITE)
        # copy the scene clipped to the card
        for y in range(200):
            for x in range(320):
                if card.f(x + 0.5, y + 0.5) < 0:
                    i = (y * 320 + x) * 4
                    cv.buf[i:i + 4] = inner.buf[i:i + 4]
        c = circle(264, 150, 36)
        toy(cv, c, PAL['orange'] if kind == 'level' else PAL['green'], ow=4, outline=WHITE)
        glyph_icon(cv, (G.g_flag if kind == 'level' else G.g_road)(264, 150, 44), ow=2)
        return cv
    return draw


pic('menus/mode_level.png', 320, 200, 'Mode card: level mode (tracks with gates and a clock)')(_mode('level'))
pic('menus/mode_free.png', 320, 200, 'Mode card: free ride')(_mode('free'))

# ----------------------------------------------------------------------------------------------------------------------
# Logo


@pic('logo/vaulter_logo.png', 1024, 320, 'Game logo: "VAULTER" in heavy bubble letters')
def logo():
    cv = Canvas(1024, 320)
    text = 'VAULTER'
    spacing = 0.1
    from style import text_width
    hgt = 150.0
    # fit the word (with its outline and white border, about 34 px on each side) into the picture
    while True:
        stroke = hgt * 0.14
        tw = text_width(text, hgt, stroke, spacing) + hgt * 0.12
        if tw + 2 * 40 <= 1024:
            break
        hgt -= 2.0
    x0 = (1024 - tw) / 2 + stroke
    y0 = 160 - hgt / 2 - 10
    shapes, _ = text_shapes(text, x0, y0, hgt, stroke, spacing, italic=0.12)
    letters = union(*shapes)
    # speed swoosh behind the letters
    sw = tapered_polyline(_bezier((70, 262), (300, 300), (700, 290), (980, 222), 40),
                          [_lerp(4, 22, i / 40.0) for i in range(41)])
    cv.fill(sw.grow(7).move(0, 6), (0.05, 0.03, 0.2, 0.3), soft=6)
    cv.fill(sw.grow(7), rgb('#2a1a50'))
    cv.fill(sw, linear(70, 0, 980, 0, [rgb('#2f9bff'), rgb('#1fc8c0'), rgb('#3ccf4e')]))
    outer = letters.grow(20)
    cv.fill(outer.move(0, 12), (0.05, 0.03, 0.2, 0.35), soft=10)
    cv.fill(outer, WHITE)
    cv.fill(letters.grow(12), rgb('#2a1a50'))
    # extrusion: the letters stacked downwards in a darker orange
    for d in range(12, 0, -2):
        cv.fill(letters.move(0, d), rgb('#c0400e') if d > 4 else rgb('#e0601a'))
    cv.fill(letters, vgrad(y0 - stroke, y0 + hgt + stroke, [(0.0, rgb('#fff7a0')), (0.45, rgb('#ffd21f')),
                                                            (1.0, rgb('#ff7a1a'))]))
    # inner highlight along the top of each stroke
    hl = intersect(letters.grow(-stroke * 0.45), letters.grow(-stroke * 0.45).move(0, -stroke * 0.15))
    cv.fill(subtract(letters.grow(-4), letters.grow(-4).move(0, 7)), with_alpha(WHITE, 0.6), soft=2, clip=letters)
    for (x, y, r) in ((x0 - 30, 70, 22), (x0 + tw - 10, 60, 18), (x0 + tw * 0.55, 40, 12)):
        spark(cv, x, y, r)
    return cv


@pic('logo/vaulter_logo_small.png', 512, 160, 'Game logo, half size (hub corner, loading screen)')
def logo_small():
    big = logo()
    return big.downsample(2)

# ----------------------------------------------------------------------------------------------------------------------
# Road textures


def _apply_full(cv, fn):
    W = cv.w
    buf = cv.buf
    for y in range(cv.h):
        for x in range(W):
            r, g, b, a = fn(x, y)
            i = (y * W + x) * 4
            buf[i] = r * a
            buf[i + 1] = g * a
            buf[i + 2] = b * a
            buf[i + 3] = a


@pic('textures/asphalt.png', 256, 256, 'Road asphalt, tileable, subtle noise and grit')
def asphalt():
    cv = Canvas(256, 256)
    base = (0.29, 0.30, 0.34)

    def fn(x, y):
        n = fbm(x / 32.0, y / 32.0, 41, 4, period=8)          # tiles: 256 / 32 = 8 cells
        g = hash01(x, y, 43)
        v = (n - 0.5) * 0.09 + (g - 0.5) * 0.06
        if g > 0.985:
            v += 0.12
        elif g < 0.012:
            v -= 0.08
        return (base[0] + v, base[1] + v, base[2] + v * 1.1, 1.0)
    _apply_full(cv, fn)
    return cv


@pic('textures/edge_stripe.png', 32, 256, 'White road edge stripe, tileable along its length (v)')
def edge_stripe():
    cv = Canvas(32, 256)

    def fn(x, y):
        edge = min(x + 0.5, 32 - x - 0.5)
        a = clamp((edge - 3.0) / 2.0)
        n = fbm(x / 8.0, y / 16.0, 51, 3, period=16)
        v = 0.93 + (n - 0.5) * 0.12
        return (v, v, v * 1.01, a * (0.85 + 0.15 * n))
    _apply_full(cv, fn)
    return cv


@pic('textures/kerb.png', 256, 64, 'Red-white kerb, tileable along its length (u); four blocks per tile')
def kerb():
    cv = Canvas(256, 64)
    red = rgb('#e02a2a')

    def fn(x, y):
        block = int(x // 64)
        c = red if block % 2 == 0 else rgb('#f6f6f6')
        lx = x % 64
        # bevel: lighter top edge, darker bottom edge, soft block joints
        t = y / 63.0
        shade_v = 1.08 - 0.22 * t
        if lx < 2 or lx > 61:
            shade_v *= 0.85
        n = hash01(x, y, 61) * 0.04
        return (clamp(c[0] * shade_v - n), clamp(c[1] * shade_v - n), clamp(c[2] * shade_v - n), 1.0)
    _apply_full(cv, fn)
    return cv


@pic('textures/checker.png', 256, 256, 'Chequered finish pattern, 8 x 8 squares, tileable')
def checker():
    cv = Canvas(256, 256)

    def fn(x, y):
        on = ((x // 32) + (y // 32)) % 2 == 0
        n = (hash01(x, y, 71) - 0.5) * 0.04
        v = (0.95 if on else 0.1) + n
        return (v, v, v + 0.01, 1.0)
    _apply_full(cv, fn)
    return cv


@pic('textures/slab.png', 256, 256, 'Track slab side, white with soft panel lines, tinted per level, tileable')
def slab():
    cv = Canvas(256, 256)

    def fn(x, y):
        n = fbm(x / 64.0, y / 64.0, 81, 3, period=4)
        v = 0.9 + (n - 0.5) * 0.08
        lx = x % 64
        if lx < 2:
            v *= 0.82
        elif lx < 4:
            v *= 1.04
        return (v, v, v, 1.0)
    _apply_full(cv, fn)
    return cv

# ----------------------------------------------------------------------------------------------------------------------
# Particles


@pic('particles/smoke_puff.png', 128, 128, 'Soft smoke puff (tyre smoke, dust; tint and fade per particle)')
def smoke_puff():
    cv = Canvas(128, 128)
    puffs = [(64, 66, 40), (44, 70, 26), (84, 62, 28), (60, 48, 26), (74, 82, 24)]
    for x, y, r in puffs:
        cv.fill(circle(x, y, r), radial(x - r * 0.3, y - r * 0.3, r * 1.3, [rgb('#ffffff', 0.55), rgb('#e8ecf2', 0.3),
                                                                          rgb('#d0d6e0', 0.0)]))
    return cv


@pic('particles/spark.png', 64, 64, 'Spark / glint (collisions, pick-ups)')
def spark_px():
    cv = Canvas(64, 64)
    cv.fill(circle(32, 32, 30), radial(32, 32, 30, [rgb('#ffffff', 1.0), rgb('#fff0a0', 0.6), rgb('#ffb020', 0.0)]))
    spark(cv, 32, 32, 30, color=rgb('#fffbe0'), alpha=0.9)
    cv.fill(circle(32, 32, 5), WHITE)
    return cv


@pic('particles/raindrop.png', 32, 64, 'Raindrop streak (storm levels)')
def raindrop():
    cv = Canvas(32, 64)
    drop = segment(16, 6, 16, 56, 3.2)
    cv.fill(drop, vgrad(6, 58, [rgb('#c8e4ff', 0.0), rgb('#e8f4ff', 0.85)]), soft=1.2)
    cv.fill(circle(16, 54, 3), rgb('#ffffff', 0.9))
    return cv


@pic('particles/snowflake.png', 64, 64, 'Snowflake (snow levels)')
def snowflake():
    cv = Canvas(64, 64)
    cv.fill(circle(32, 32, 28), radial(32, 32, 28, [rgb('#ffffff', 0.5), rgb('#ffffff', 0.0)]))
    arms = []
    for i in range(6):
        a = math.radians(i * 60 - 90)
        ex, ey = 32 + 22 * math.cos(a), 32 + 22 * math.sin(a)
        arms.append(segment(32, 32, ex, ey, 2.2))
        for t, ln in ((0.55, 7), (0.8, 5)):
            px, py = 32 + 22 * t * math.cos(a), 32 + 22 * t * math.sin(a)
            for side in (-1, 1):
                b = a + side * math.radians(45)
                arms.append(segment(px, py, px + ln * math.cos(b), py + ln * math.sin(b), 1.6))
    flake = union(*arms)
    cv.fill(flake.grow(1.2), rgb('#a8c8ee', 0.6))
    cv.fill(flake, WHITE)
    return cv


@pic('particles/explosion.png', 128, 128, 'Explosion fireball (car explosion)')
def explosion():
    cv = Canvas(128, 128)
    blobs = [(64, 66, 54), (46, 58, 36), (84, 56, 36), (58, 84, 34), (80, 82, 32), (64, 44, 34)]
    for x, y, r in blobs:
        cv.fill(circle(x, y, r), radial(x, y, r, [(0.0, rgb('#ffe08a', 0.7)), (0.5, rgb('#ff8a1f', 0.45)),
                                                  (1.0, rgb('#d0301a', 0.0))]))
    cv.fill(circle(64, 64, 20), radial(64, 64, 20, [rgb('#ffffff', 0.9), rgb('#fff3a0', 0.0)]))
    return cv


@pic('particles/confetti.png', 64, 64, 'Confetti pieces (win celebration; tint per particle)')
def confetti():
    cv = Canvas(64, 64)
    pieces = [(14, 14, 0, PAL['red']), (44, 12, 30, PAL['gold']), (26, 36, -20, PAL['blue']), (50, 40, 60, PAL['green']),
              (14, 50, 15, PAL['purple']), (38, 54, -45, PAL['pink'])]
    for x, y, a, c in pieces:
        cv.fill(rect(x - 6, y - 3, x + 6, y + 3, 1.5).rotate(a, x, y), c)
    return cv

# ----------------------------------------------------------------------------------------------------------------------
# Promotion tiles (other games of the studio, shown by the classic main menu)


def _promo(kind):
    def draw():
        cv = Canvas(256, 256)
        tile = rect(8, 6, 248, 246, 48)
        bg = [PAL['purple'], PAL['teal'], PAL['orange']][kind]
        drop_shadow(cv, tile, dy=5, blur=6, alpha=0.3)
        cv.fill(tile.grow(4), WHITE)
        cv.fill(tile, radial(100, 80, 260, [lighten(bg, 0.35), bg, darken(bg, 0.25)]))
        rays = union(*[polygon([(128, 128), (128 + 200 * math.cos(math.radians(a)), 128 + 200 * math.sin(math.radians(a))),
                                (128 + 200 * math.cos(math.radians(a + 12)), 128 + 200 * math.sin(math.radians(a + 12)))])
                       for a in range(0, 360, 30)])
        cv.fill(intersect(rays, tile), with_alpha(WHITE, 0.12))
        if kind == 0:
            from pics_items import draw_star
            draw_star(cv, 128, 120, 80)
            for (x, y, r) in ((56, 190, 14), (200, 60, 18), (196, 196, 10)):
                spark(cv, x, y, r)
        elif kind == 1:
            cols = [PAL['red'], PAL['gold'], PAL['blue'], PAL['green'], PAL['pink'], PAL['purple']]
            for j in range(3):
                for i in range(3 - j):
                    x = 58 + i * 48 + j * 24
                    y = 176 - j * 48
                    b = rect(x, y, x + 44, y + 44, 10)
                    toy(cv, b, cols[(i + j * 2) % 6], ow=3, outline=shade(cols[(i + j * 2) % 6], 0.6), shadow_dy=3)
        else:
            import pics_cars
            pics_cars.draw_car(cv, 4, 24, 80, 208)
            for k in range(3):
                cv.fill(segment(20, 100 + k * 18, 60 - k * 10, 100 + k * 18, 3), with_alpha(WHITE, 0.8))
        gloss_on(cv, tile, alpha=0.25, height=0.35)
        return cv
    return draw


for _k, _d in enumerate(('star-jumping game (purple)', 'block puzzle (teal)', 'street racing (orange)')):
    pic('menus/promo_%d.png' % (_k + 1), 256, 256, 'Promotion tile %d: %s' % (_k + 1, _d))(_promo(_k))


@pic('logo/app_icon.png', 256, 256, 'Application icon: a bold V over a stunt ramp')
def app_icon():
    cv = Canvas(256, 256)
    tile = rect(8, 6, 248, 246, 56)
    drop_shadow(cv, tile, dy=5, blur=6, alpha=0.3)
    cv.fill(tile, vgrad(6, 246, [rgb('#3aa0ff'), rgb('#8fd3ff')]))
    draw_cloud(cv, 70, 70, 40, alpha=0.9)
    ramp = intersect(polygon([(8, 246), (8, 200), (248, 140), (248, 246)]), tile)
    cv.fill(ramp, rgb('#ff8a1f'))
    cv.fill(intersect(polygon([(8, 214), (248, 154), (248, 170), (8, 230)]), tile), rgb('#4a4d57'))
    shapes, _ = text_shapes('V', 84, 56, 120, 20, 0.1, italic=0.12)
    v = shapes[0]
    cv.fill(v.grow(16), WHITE)
    cv.fill(v.grow(9), rgb('#2a1a50'))
    for d in range(8, 0, -2):
        cv.fill(v.move(0, d), rgb('#c0400e'))
    cv.fill(v, vgrad(40, 190, [rgb('#fff7a0'), rgb('#ffd21f'), rgb('#ff7a1a')]))
    gloss_on(cv, tile, alpha=0.25, height=0.35)
    return cv
