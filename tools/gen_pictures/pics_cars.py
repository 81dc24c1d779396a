"""Side-view thumbnails of the five player cars (facing right), in the colours the 3D cars use:
1 hatchback red, 2 muscle car blue/black, 3 buggy orange, 4 sports coupe yellow, 5 truck green."""

import math

from canvas import (Canvas, circle, rect, segment, polyline, polygon, union, intersect, subtract, ring, ellipse,
                    linear, vgrad, radial, rgb, mix, lighten, darken, shade, with_alpha, WHITE, BLACK, star_points)
from registry import pic
from style import PAL, toy, gloss_on, drop_shadow, spark
import glyphs as G

TYRE = rgb('#2a2733')
GLASS_TOP = rgb('#bfeaff')
GLASS_BOTTOM = rgb('#3a78c8')

# Per car: body colour, accent, body outline (unit coords: x along the car, y down; ground contact at wheel bottoms),
# windows, wheels (x, y, r), extras.
CARS = {
    1: dict(name='hatchback', base=rgb('#f0322e'), accent=rgb('#ffffff'),
            body=[(0.07, 0.385), (0.065, 0.24), (0.1, 0.17), (0.17, 0.075), (0.55, 0.065), (0.72, 0.185), (0.9, 0.215),
                  (0.945, 0.275), (0.945, 0.36), (0.9, 0.39)],
            windows=[[(0.19, 0.1), (0.39, 0.095), (0.39, 0.195), (0.15, 0.195)],
                     [(0.42, 0.095), (0.54, 0.095), (0.66, 0.195), (0.42, 0.195)]],
            wheels=[(0.24, 0.38, 0.085), (0.77, 0.38, 0.085)]),
    2: dict(name='muscle car', base=rgb('#1f6fe8'), accent=rgb('#15151c'),
            body=[(0.035, 0.37), (0.035, 0.235), (0.07, 0.195), (0.3, 0.185), (0.39, 0.105), (0.56, 0.1), (0.66, 0.185),
                  (0.92, 0.205), (0.965, 0.245), (0.965, 0.345), (0.93, 0.385), (0.06, 0.385)],
            windows=[[(0.36, 0.19), (0.41, 0.125), (0.5, 0.122), (0.5, 0.19)],
                     [(0.52, 0.122), (0.555, 0.122), (0.625, 0.19), (0.52, 0.19)]],
            wheels=[(0.22, 0.37, 0.1), (0.79, 0.375, 0.09)]),
    3: dict(name='buggy', base=rgb('#ff8a1f'), accent=rgb('#2a2733'),
            body=[(0.16, 0.31), (0.18, 0.215), (0.3, 0.2), (0.72, 0.205), (0.88, 0.27), (0.85, 0.325), (0.2, 0.335)],
            windows=[],
            wheels=[(0.2, 0.35, 0.125), (0.8, 0.355, 0.115)]),
    4: dict(name='sports coupe', base=rgb('#ffd21f'), accent=rgb('#22222a'),
            body=[(0.045, 0.345), (0.05, 0.25), (0.1, 0.205), (0.3, 0.185), (0.42, 0.115), (0.56, 0.105), (0.7, 0.165),
                  (0.9, 0.235), (0.965, 0.295), (0.955, 0.35), (0.9, 0.375), (0.08, 0.375)],
            windows=[[(0.37, 0.185), (0.44, 0.13), (0.52, 0.125), (0.52, 0.185)],
                     [(0.545, 0.125), (0.565, 0.125), (0.665, 0.185), (0.545, 0.185)]],
            wheels=[(0.22, 0.37, 0.08), (0.78, 0.37, 0.08)]),
    5: dict(name='truck', base=rgb('#3fbf3a'), accent=rgb('#e8e8ee'),
            body=[(0.04, 0.335), (0.04, 0.175), (0.48, 0.175), (0.5, 0.06), (0.7, 0.06), (0.79, 0.18), (0.94, 0.2),
                  (0.975, 0.25), (0.975, 0.33), (0.94, 0.355), (0.06, 0.355)],
            windows=[[(0.53, 0.085), (0.6, 0.085), (0.6, 0.175), (0.525, 0.175)],
                     [(0.625, 0.085), (0.685, 0.085), (0.755, 0.175), (0.625, 0.175)]],
            wheels=[(0.21, 0.355, 0.12), (0.8, 0.355, 0.12)]),
}


def draw_wheel(cv, cx, cy, r, rim_col=None):
    rim_col = rim_col if rim_col is not None else rgb('#d9dee8')
    cv.fill(circle(cx, cy, r + 2), rgb('#141218'))
    cv.fill(circle(cx, cy, r), radial(cx - r * 0.2, cy - r * 0.3, r * 1.3, [rgb('#4a4656'), TYRE]))
    # tread blocks around the tyre
    for i in range(18):
        a = math.radians(i * 20)
        cv.fill(segment(cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a), cx + r * 0.98 * math.cos(a),
                        cy + r * 0.98 * math.sin(a), r * 0.06), rgb('#1a1820'))
    rr = r * 0.58
    cv.fill(circle(cx, cy, rr + r * 0.05), rgb('#141218'))
    cv.fill(circle(cx, cy, rr), radial(cx - rr * 0.3, cy - rr * 0.4, rr * 1.5, [WHITE, rim_col, darken(rim_col, 0.35)]))
    for i in range(5):
        a = math.radians(-90 + i * 72)
        cv.fill(segment(cx + rr * 0.3 * math.cos(a), cy + rr * 0.3 * math.sin(a), cx + rr * 0.85 * math.cos(a),
                        cy + rr * 0.85 * math.sin(a), rr * 0.12), darken(rim_col, 0.45))
    cv.fill(circle(cx, cy, rr * 0.28), darken(rim_col, 0.2))
    cv.fill(circle(cx - rr * 0.08, cy - rr * 0.08, rr * 0.12), with_alpha(WHITE, 0.8))


def _glass(cv, shp):
    b = shp.bb
    cv.fill(shp, linear(b[0], b[1], b[0] + (b[3] - b[1]) * 0.5, b[3], [GLASS_TOP, GLASS_BOTTOM]))
    streak = polygon([(b[0] + (b[2] - b[0]) * 0.25, b[1]), (b[0] + (b[2] - b[0]) * 0.45, b[1]),
                      (b[0] + (b[2] - b[0]) * 0.2, b[3]), (b[0], b[3])])
    cv.fill(intersect(shp, streak), with_alpha(WHITE, 0.45))


def _livery(cv, body, kind, P, s):
    """Paint jobs of the skin shop, clipped to the body."""
    if kind == 0:
        flames = []
        for k, (y, ln) in enumerate(((0.24, 0.42), (0.29, 0.5), (0.34, 0.4))):
            pts = [(0.96, y - 0.035), (0.96 - ln, y), (0.96, y + 0.035)]
            flames.append(polygon([P(*p) for p in pts], r=s * 0.006))
        f = union(*flames)
        cv.fill(intersect(f.grow(s * 0.01), body), rgb('#ffd23a'))
        cv.fill(intersect(f.grow(-s * 0.004), body), rgb('#ff5a1f'))
    elif kind == 1:
        for y0, y1 in ((0.22, 0.245), (0.265, 0.29)):
            band = rect(P(0, y0)[0] - 10, P(0, y0)[1], P(1, y1)[0] + 10, P(1, y1)[1])
            cv.fill(intersect(band, body), rgb('#1f6fe8'))
    elif kind == 2:
        dots = []
        for j in range(4):
            for i in range(14):
                u = 0.05 + i * 0.07 + (0.035 if j % 2 else 0)
                v = 0.1 + j * 0.085
                x, y = P(u, v)
                dots.append(circle(x, y, s * 0.017))
        cv.fill(intersect(union(*dots), body), with_alpha(WHITE, 0.95))
    elif kind == 3:
        pts = [(0.25, 0.22), (0.5, 0.21), (0.46, 0.255), (0.8, 0.235), (0.45, 0.34), (0.5, 0.285), (0.2, 0.3)]
        bolt = polygon([P(*p) for p in pts], r=s * 0.004)
        cv.fill(intersect(bolt.grow(s * 0.008), body), rgb('#2a2440'))
        cv.fill(intersect(bolt, body), rgb('#ffe14a'))


LIVERY_BASE = [rgb('#2a2733'), rgb('#f4f6fb'), rgb('#ff6fb0'), rgb('#8b4cff')]


def draw_car(cv, n, ox, oy, W, livery=None):
    """Draw car n with its left edge at ox, top at oy, W pixels long."""
    c = CARS[n]
    base = c['base'] if livery is None else LIVERY_BASE[livery]
    accent = c['accent']

    def P(u, v):
        return (ox + u * W, oy + v * W)

    s = W
    wheels = [(P(u, v)[0], P(u, v)[1], r * W) for u, v, r in c['wheels']]
    ground = max(y + r for _, y, r in wheels)
    cv.fill(ellipse(ox + W * 0.5, ground - W * 0.005, W * 0.47, W * 0.03), (0.05, 0.04, 0.15, 0.35), soft=W * 0.02)
    body = polygon([P(*p) for p in c['body']], r=W * 0.012)
    arches = union(*[circle(x, y, r * 1.18) for x, y, r in wheels])
    shell = subtract(body, arches)
    oc = shade(base, 0.7)

    if n == 3:
        # roll cage and driver behind the tub
        cage = polyline([P(0.28, 0.21), P(0.36, 0.05), P(0.6, 0.05), P(0.7, 0.21)], W * 0.014)
        brace = segment(*P(0.36, 0.05), *P(0.5, 0.21), W * 0.011)
        cv.fill(union(cage, brace).grow(W * 0.008), rgb('#141218'))
        cv.fill(union(cage, brace), rgb('#5a5f6e'))
        helmet = circle(*P(0.5, 0.13), W * 0.055)
        toy(cv, helmet, PAL['blue'], ow=W * 0.008, outline=rgb('#14306e'), shadow=False)
        cv.fill(rect(*P(0.51, 0.11), *P(0.56, 0.15), W * 0.01), rgb('#2a2440'))
        eng = rect(*P(0.07, 0.16), *P(0.22, 0.26), W * 0.015)
        cv.fill(eng.grow(W * 0.008), rgb('#141218'))
        cv.fill(eng, vgrad(eng.bb[1], eng.bb[3], [rgb('#a3abbd'), rgb('#5a6070')]))
        cv.fill(segment(*P(0.08, 0.2), *P(0.03, 0.13), W * 0.012), rgb('#8d98aa'))
    if n == 4:
        wing = union(rect(*P(0.03, 0.14), *P(0.16, 0.165), W * 0.008), rect(*P(0.09, 0.15), *P(0.11, 0.2)))
        cv.fill(wing.grow(W * 0.007), rgb('#141218'))
        cv.fill(wing, accent)
    if n == 2:
        spoiler = union(rect(*P(0.03, 0.17), *P(0.12, 0.19), W * 0.006), rect(*P(0.06, 0.18), *P(0.075, 0.2)))
        cv.fill(spoiler.grow(W * 0.007), rgb('#141218'))
        cv.fill(spoiler, accent)
        scoop = polygon([P(0.72, 0.2), P(0.8, 0.18), P(0.84, 0.2)], r=W * 0.004)
        cv.fill(scoop.grow(W * 0.007), rgb('#141218'))
        cv.fill(scoop, accent)

    drop_shadow(cv, shell.grow(W * 0.008), dy=W * 0.012, blur=W * 0.015, alpha=0.25)
    cv.fill(shell.grow(W * 0.009), oc)
    cv.fill(shell, vgrad(body.bb[1], body.bb[3], [(0.0, lighten(base, 0.35)), (0.45, base), (1.0, darken(base, 0.28))]))
    if livery is not None:
        _livery(cv, shell, livery, P, s)
    # lower body shade and a bright shoulder line read as a rounded side
    cv.fill(intersect(shell, rect(ox - 5, P(0, 0.31)[1], ox + W + 5, ground)), with_alpha(darken(base, 0.35), 0.45))
    cv.fill(intersect(shell.grow(-W * 0.01).shell(W * 0.006), rect(ox, P(0, 0.18)[1], ox + W, P(0, 0.25)[1])),
            with_alpha(WHITE, 0.35))

    if n == 2 and livery is None:
        # black roof and a bold side stripe
        roof = intersect(shell, rect(ox, oy, ox + W, P(0, 0.185)[1]))
        cv.fill(roof, accent)
        stripe = intersect(shell, rect(ox, P(0, 0.255)[1], ox + W, P(0, 0.29)[1]))
        cv.fill(stripe, accent)
        cv.fill(intersect(shell, rect(ox, P(0, 0.295)[1], ox + W, P(0, 0.305)[1])), accent)
    if n == 5:
        bed = polygon([P(0.06, 0.19), P(0.46, 0.19), P(0.46, 0.215), P(0.06, 0.215)])
        cv.fill(bed, with_alpha(darken(base, 0.4), 0.7))
        bar = union(rect(*P(0.95, 0.21), *P(0.99, 0.34), W * 0.01))
        cv.fill(bar.grow(W * 0.006), rgb('#141218'))
        cv.fill(bar, rgb('#c5ced9'))
        for u in (0.55, 0.6, 0.65):
            cv.fill(circle(*P(u, 0.05), W * 0.011).grow(W * 0.005), rgb('#141218'))
            cv.fill(circle(*P(u, 0.05), W * 0.011), rgb('#fff3a0'))
    if n == 3 and livery is None:
        num = circle(*P(0.5, 0.27), W * 0.04)
        cv.fill(num, WHITE)
        cv.fill(G.g_star(*P(0.5, 0.27), W * 0.06), PAL['red'])

    for wpts in c['windows']:
        win = polygon([P(*p) for p in wpts], r=W * 0.006)
        cv.fill(win.grow(W * 0.007), rgb('#141218'))
        _glass(cv, win)

    # door line and handle
    if n in (1, 2, 4, 5):
        dx = {1: 0.41, 2: 0.51, 4: 0.535, 5: 0.61}[n]
        x, y0 = P(dx, 0.2)
        _, y1 = P(dx, 0.33)
        cv.fill(segment(x, y0, x, y1, W * 0.003), with_alpha(darken(base, 0.5), 0.7))
        hx, hy = P(dx - 0.06, 0.225)
        cv.fill(rect(hx - W * 0.018, hy - W * 0.005, hx + W * 0.018, hy + W * 0.005, W * 0.004), darken(base, 0.45))

    # lights
    fx = max(p[0] for p in c['body'])
    rx = min(p[0] for p in c['body'])
    hl = ellipse(*P(fx - 0.02, 0.255 if n != 3 else 0.255), W * 0.018, W * 0.014)
    cv.fill(hl.grow(W * 0.005), rgb('#141218'))
    cv.fill(hl, radial(hl.bb[0] + W * 0.012, hl.bb[1] + W * 0.01, W * 0.03, [WHITE, rgb('#ffe680')]))
    if n != 3:
        tl = rect(*P(rx - 0.003, 0.24), *P(rx + 0.025, 0.28), W * 0.008)
        cv.fill(tl.grow(W * 0.004), rgb('#141218'))
        cv.fill(tl, vgrad(tl.bb[1], tl.bb[3], [rgb('#ff8a80'), rgb('#d0101a')]))
    # bumpers
    for u0, u1 in ((rx - 0.01, rx + 0.06), (fx - 0.06, fx + 0.01)):
        bmp = rect(*P(u0, 0.335), *P(u1, 0.36), W * 0.01)
        cv.fill(bmp.grow(W * 0.004), rgb('#141218'))
        cv.fill(bmp, vgrad(bmp.bb[1], bmp.bb[3], [rgb('#8d94a6'), rgb('#3a3e4a')]))

    gloss = intersect(shell, rect(ox, oy, ox + W, P(0, 0.2)[1]))
    cv.fill(gloss, vgrad(oy, P(0, 0.2)[1], [rgb('#ffffff', 0.3), rgb('#ffffff', 0.05)]))

    rim = {1: None, 2: rgb('#c9ccd6'), 3: rgb('#ffb84a'), 4: rgb('#2a2a33'), 5: rgb('#e8e8ee')}[n]
    for x, y, r in wheels:
        draw_wheel(cv, x, y, r, rim)
    if n == 4:
        for x, y, r in wheels:
            cv.fill(ring(x, y, r * 0.58, r * 0.06), rgb('#ffd21f'))


def _thumb(n):
    def draw():
        cv = Canvas(384, 192)
        draw_car(cv, n, 12, 14 if n != 5 else 6, 360)
        return cv
    return draw


for _n in range(1, 6):
    pic('cars/car_%d.png' % _n, 384, 192, 'Car %d thumbnail, side view: %s' % (_n, {
        1: 'red hatchback', 2: 'blue/black muscle car', 3: 'orange buggy', 4: 'yellow sports coupe',
        5: 'green truck'}[_n]))(_thumb(_n))


def _silhouette(n):
    def draw():
        cv = Canvas(384, 192)
        draw_car(cv, n, 12, 14 if n != 5 else 6, 360)
        # turn into a dark blue silhouette with a faint rim, for cars not yet owned
        def fn(x, y, p):
            a = p[3]
            return (0.16 * a, 0.2 * a, 0.36 * a, a * 0.85)
        cv.apply(fn)
        return cv
    return draw


for _n in range(1, 6):
    pic('cars/car_%d_locked.png' % _n, 384, 192, 'Car %d thumbnail as a dark silhouette (not yet bought)' % _n)(
        _silhouette(_n))
