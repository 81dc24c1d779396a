"""Raster core of the picture generator: signed-distance shapes, paints, an RGBA canvas and a PNG writer.

Everything here is plain Python 3 (standard library only) and fully deterministic: the same call sequence always
produces the same bytes.

Conventions
- Coordinates are in pixels, x to the right, y downwards; pixel (i, j) covers [i, i+1) x [j, j+1).
- A shape is a `Shape`: a signed-distance function (negative inside, in pixels) plus a bounding box. Exact distance
  functions (Lipschitz 1) let the filler jump over runs of empty or full pixels; warped shapes set `exact=False`.
- Edges are anti-aliased by 4x4 supersampling of the distance function on the pixels that straddle an edge; pixels
  well inside or outside are decided by the distance at their centre, which is exact and much cheaper.
- Colours are (r, g, b, a) tuples of floats in 0..1, straight (not premultiplied). The canvas stores premultiplied
  values and converts back when it writes the PNG.
"""

import math
import struct
import zlib

# ----------------------------------------------------------------------------------------------------------------------
# Colours


def rgb(hexstr, a=1.0):
    """'#rrggbb' (or 'rrggbb') to a colour tuple."""
    h = hexstr.lstrip('#')
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


def mix(c1, c2, t):
    return (c1[0] + (c2[0] - c1[0]) * t, c1[1] + (c2[1] - c1[1]) * t,
            c1[2] + (c2[2] - c1[2]) * t, c1[3] + (c2[3] - c1[3]) * t)


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0, c[3]), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0, c[3]), t)


def shade(c, t, hue_shift_to=None):
    """Darker shade that drifts towards a cool tone, which reads better than plain black mixing for outlines."""
    base = hue_shift_to if hue_shift_to is not None else (0.10, 0.06, 0.20, c[3])
    return mix(c, (base[0], base[1], base[2], c[3]), t)


WHITE = (1.0, 1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0, 1.0)
CLEAR = (0.0, 0.0, 0.0, 0.0)

# ----------------------------------------------------------------------------------------------------------------------
# Small maths helpers


def clamp(v, lo=0.0, hi=1.0):
    return lo if v < lo else hi if v > hi else v


def smoothstep(e0, e1, x):
    t = clamp((x - e0) / (e1 - e0))
    return t * t * (3.0 - 2.0 * t)


def _hash2(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    h ^= h >> 16
    return (h & 0xFFFFFF) / float(0xFFFFFF)


def value_noise(x, y, seed=0, period=None):
    """Smooth value noise in 0..1 on a unit lattice; with `period` it tiles every `period` lattice cells."""
    ix = math.floor(x)
    iy = math.floor(y)
    fx = x - ix
    fy = y - iy
    ux = fx * fx * (3 - 2 * fx)
    uy = fy * fy * (3 - 2 * fy)
    if period:
        x0, x1 = ix % period, (ix + 1) % period
        y0, y1 = iy % period, (iy + 1) % period
    else:
        x0, x1, y0, y1 = ix, ix + 1, iy, iy + 1
    a = _hash2(x0, y0, seed)
    b = _hash2(x1, y0, seed)
    c = _hash2(x0, y1, seed)
    d = _hash2(x1, y1, seed)
    return a + (b - a) * ux + (c - a) * uy + (a - b - c + d) * ux * uy


def fbm(x, y, seed=0, octaves=4, period=None):
    total = 0.0
    amp = 0.5
    norm = 0.0
    for o in range(octaves):
        total += amp * value_noise(x, y, seed + o * 17, period)
        norm += amp
        x *= 2.0
        y *= 2.0
        if period:
            period *= 2
        amp *= 0.5
    return total / norm


def hash01(ix, iy, seed=0):
    return _hash2(ix, iy, seed)

# ----------------------------------------------------------------------------------------------------------------------
# Shapes


class Shape:
    """A signed-distance function with a bounding box (x0, y0, x1, y1) that contains every inside point."""

    __slots__ = ('f', 'bb', 'exact')

    def __init__(self, f, bb, exact=True):
        self.f = f
        self.bb = bb
        self.exact = exact

    def __or__(self, o):
        return union(self, o)

    def __and__(self, o):
        return intersect(self, o)

    def __sub__(self, o):
        return subtract(self, o)

    def grow(self, r):
        """Offset outwards by r pixels (negative shrinks); corners round off, as with a real offset."""
        f = self.f
        b = self.bb
        return Shape(lambda x, y: f(x, y) - r, (b[0] - r, b[1] - r, b[2] + r, b[3] + r), self.exact)

    def shell(self, w):
        """A band of width w centred on the outline."""
        f = self.f
        b = self.bb
        h = w * 0.5
        return Shape(lambda x, y: abs(f(x, y)) - h, (b[0] - h, b[1] - h, b[2] + h, b[3] + h), self.exact)

    def move(self, dx, dy):
        f = self.f
        b = self.bb
        return Shape(lambda x, y: f(x - dx, y - dy), (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy), self.exact)

    def rotate(self, deg, cx, cy):
        """Rotate about (cx, cy) by deg degrees (clockwise on screen, since y points down)."""
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)
        f = self.f

        def g(x, y):
            dx = x - cx
            dy = y - cy
            return f(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)
        b = self.bb
        corners = [(b[0], b[1]), (b[2], b[1]), (b[0], b[3]), (b[2], b[3])]
        xs = []
        ys = []
        for px, py in corners:
            dx = px - cx
            dy = py - cy
            xs.append(cx + dx * ca - dy * sa)
            ys.append(cy + dx * sa + dy * ca)
        return Shape(g, (min(xs), min(ys), max(xs), max(ys)), self.exact)

    def scale(self, s, cx, cy):
        f = self.f
        b = self.bb
        return Shape(lambda x, y: f(cx + (x - cx) / s, cy + (y - cy) / s) * s,
                     (cx + (b[0] - cx) * s, cy + (b[1] - cy) * s, cx + (b[2] - cx) * s, cy + (b[3] - cy) * s),
                     self.exact)

    def clip_box(self, x0, y0, x1, y1):
        """Limit the shape to a rectangle (a cheap intersection that keeps exactness good enough)."""
        return intersect(self, rect(x0, y0, x1, y1))


def union(*shapes):
    fs = [s.f for s in shapes]
    bb = (min(s.bb[0] for s in shapes), min(s.bb[1] for s in shapes),
          max(s.bb[2] for s in shapes), max(s.bb[3] for s in shapes))
    exact = all(s.exact for s in shapes)
    if len(fs) == 2:
        f1, f2 = fs

        def g(x, y):
            a = f1(x, y)
            b = f2(x, y)
            return a if a < b else b
    else:
        def g(x, y):
            return min([f(x, y) for f in fs])
    return Shape(g, bb, exact)


def smooth_union(a, b, k):
    fa, fb = a.f, b.f

    def g(x, y):
        d1 = fa(x, y)
        d2 = fb(x, y)
        h = clamp(0.5 + 0.5 * (d2 - d1) / k)
        return d2 + (d1 - d2) * h - k * h * (1.0 - h)
    bb = (min(a.bb[0], b.bb[0]), min(a.bb[1], b.bb[1]), max(a.bb[2], b.bb[2]), max(a.bb[3], b.bb[3]))
    return Shape(g, bb, a.exact and b.exact)


def intersect(a, b):
    fa, fb = a.f, b.f

    def g(x, y):
        d1 = fa(x, y)
        d2 = fb(x, y)
        return d1 if d1 > d2 else d2
    bb = (max(a.bb[0], b.bb[0]), max(a.bb[1], b.bb[1]), min(a.bb[2], b.bb[2]), min(a.bb[3], b.bb[3]))
    return Shape(g, bb, a.exact and b.exact)


def subtract(a, b):
    fa, fb = a.f, b.f

    def g(x, y):
        d1 = fa(x, y)
        d2 = -fb(x, y)
        return d1 if d1 > d2 else d2
    return Shape(g, a.bb, a.exact and b.exact)


def circle(cx, cy, r):
    def f(x, y):
        dx = x - cx
        dy = y - cy
        return math.sqrt(dx * dx + dy * dy) - r
    return Shape(f, (cx - r, cy - r, cx + r, cy + r))


def rect(x0, y0, x1, y1, r=0.0):
    """Axis-aligned box with corner radius r."""
    cx = (x0 + x1) * 0.5
    cy = (y0 + y1) * 0.5
    hx = (x1 - x0) * 0.5 - r
    hy = (y1 - y0) * 0.5 - r

    def f(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        ox = qx if qx > 0 else 0.0
        oy = qy if qy > 0 else 0.0
        m = qx if qx > qy else qy
        return math.sqrt(ox * ox + oy * oy) + (m if m < 0 else 0.0) - r
    return Shape(f, (x0, y0, x1, y1))


def ellipse(cx, cy, rx, ry):
    """Ellipse; the distance is the usual first-order estimate, scaled so it never overstates the true distance."""
    m = min(rx, ry)

    def f(x, y):
        px = (x - cx) / rx
        py = (y - cy) / ry
        k0 = math.sqrt(px * px + py * py)
        if k0 < 1e-9:
            return -m
        k1 = math.sqrt(px * px / (rx * rx) + py * py / (ry * ry))
        return k0 * (k0 - 1.0) / k1
    return Shape(f, (cx - rx, cy - ry, cx + rx, cy + ry), exact=False)


def segment(x0, y0, x1, y1, r):
    """Capsule: a line from (x0, y0) to (x1, y1) with round caps, radius r."""
    bx = x1 - x0
    by = y1 - y0
    bb = bx * bx + by * by
    inv = 1.0 / bb if bb > 1e-12 else 0.0

    def f(x, y):
        px = x - x0
        py = y - y0
        h = (px * bx + py * by) * inv
        if h < 0.0:
            h = 0.0
        elif h > 1.0:
            h = 1.0
        dx = px - bx * h
        dy = py - by * h
        return math.sqrt(dx * dx + dy * dy) - r
    return Shape(f, (min(x0, x1) - r, min(y0, y1) - r, max(x0, x1) + r, max(y0, y1) + r))


def polyline(points, r, closed=False):
    """Thick polyline with round joins: the union of capsules, evaluated in one pass.

    Long polylines (text, curves) bucket their segments on a coarse grid, so a query only visits the segments near
    it; far from every segment the function returns a lower bound, which is all the filler needs there."""
    pts = list(points)
    if closed:
        pts = pts + [pts[0]]
    segs = []
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        dx = bx - ax
        dy = by - ay
        l2 = dx * dx + dy * dy
        segs.append((ax, ay, dx, dy, 1.0 / l2 if l2 > 1e-12 else 0.0))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    bb = (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r)

    def nearest(x, y, cand):
        best = 1e18
        for ax, ay, dx, dy, inv in cand:
            px = x - ax
            py = y - ay
            h = (px * dx + py * dy) * inv
            if h < 0.0:
                h = 0.0
            elif h > 1.0:
                h = 1.0
            ex = px - dx * h
            ey = py - dy * h
            d = ex * ex + ey * ey
            if d < best:
                best = d
        return best

    if len(segs) <= 6:
        return Shape(lambda x, y: math.sqrt(nearest(x, y, segs)) - r, bb)

    cell = 12.0
    reach = 36.0 + r            # every segment within `reach` of a cell is listed in that cell
    buckets = {}
    for sgm in segs:
        ax, ay, dx, dy, _ = sgm
        sx0 = min(ax, ax + dx) - reach
        sy0 = min(ay, ay + dy) - reach
        sx1 = max(ax, ax + dx) + reach
        sy1 = max(ay, ay + dy) + reach
        for cy in range(int(math.floor(sy0 / cell)), int(math.floor(sy1 / cell)) + 1):
            for cx in range(int(math.floor(sx0 / cell)), int(math.floor(sx1 / cell)) + 1):
                buckets.setdefault((cx, cy), []).append(sgm)
    # A segment missing from a cell is more than `reach` from every point of that cell (centre-line distance).
    reach2 = reach * reach

    def f(x, y):
        cand = buckets.get((int(math.floor(x / cell)), int(math.floor(y / cell))))
        if not cand:
            return reach - r
        best = nearest(x, y, cand)
        if best > reach2:
            best = reach2
        return math.sqrt(best) - r
    return Shape(f, bb)


def tapered_polyline(points, radii):
    """A polyline whose radius changes along it (one radius per point): a road seen in perspective. Segments are
    bucketed on a grid like `polyline`; the distance is slightly understated so the filler's skipping stays safe."""
    pts = list(points)
    segs = []
    for i in range(len(pts) - 1):
        (ax, ay), (bx, by) = pts[i], pts[i + 1]
        dx = bx - ax
        dy = by - ay
        l2 = dx * dx + dy * dy
        segs.append((ax, ay, dx, dy, 1.0 / l2 if l2 > 1e-12 else 0.0, radii[i], radii[i + 1] - radii[i]))
    rmax = max(radii)
    cell = 16.0
    reach = 40.0 + rmax
    buckets = {}
    for sgm in segs:
        ax, ay, dx, dy = sgm[:4]
        r = max(sgm[5], sgm[5] + sgm[6])
        for cy in range(int(math.floor((min(ay, ay + dy) - reach) / cell)), int(math.floor((max(ay, ay + dy) + reach) / cell)) + 1):
            for cx in range(int(math.floor((min(ax, ax + dx) - reach) / cell)),
                            int(math.floor((max(ax, ax + dx) + reach) / cell)) + 1):
                buckets.setdefault((cx, cy), []).append(sgm)
    bound = 40.0   # shape distance guaranteed to every segment missing from the query's cell

    def f(x, y):
        cand = buckets.get((int(math.floor(x / cell)), int(math.floor(y / cell))))
        if not cand:
            return bound
        best = bound
        for ax, ay, dx, dy, inv, r0, dr in cand:
            px = x - ax
            py = y - ay
            h = (px * dx + py * dy) * inv
            if h < 0.0:
                h = 0.0
            elif h > 1.0:
                h = 1.0
            ex = px - dx * h
            ey = py - dy * h
            d = math.sqrt(ex * ex + ey * ey) - (r0 + dr * h)
            if d < best:
                best = d
        return best * 0.92 if best > 0 else best
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs) - rmax, min(ys) - rmax, max(xs) + rmax, max(ys) + rmax))


def polygon(points, r=0.0):
    """Filled polygon (exact distance), optionally rounded by r (grows the polygon by r)."""
    pts = list(points)
    n = len(pts)
    edges = []
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex = bx - ax
        ey = by - ay
        l2 = ex * ex + ey * ey
        edges.append((ax, ay, bx, by, ex, ey, 1.0 / l2 if l2 > 1e-12 else 0.0))

    def f(x, y):
        best = 1e18
        inside = False
        for ax, ay, bx, by, ex, ey, inv in edges:
            wx = x - ax
            wy = y - ay
            h = (wx * ex + wy * ey) * inv
            if h < 0.0:
                h = 0.0
            elif h > 1.0:
                h = 1.0
            dx = wx - ex * h
            dy = wy - ey * h
            d = dx * dx + dy * dy
            if d < best:
                best = d
            if (ay > y) != (by > y):
                if x < ax + (y - ay) * ex / ey:
                    inside = not inside
        d = math.sqrt(best)
        return (-d if inside else d) - r
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(n * 2):
        a = math.radians(rot + i * 180.0 / n)
        rr = r_out if i % 2 == 0 else r_in
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def regular_points(cx, cy, r, n, rot=-90.0):
    return [(cx + r * math.cos(math.radians(rot + i * 360.0 / n)), cy + r * math.sin(math.radians(rot + i * 360.0 / n)))
            for i in range(n)]


def ring(cx, cy, r, w):
    """Annulus centred on radius r, width w."""
    return circle(cx, cy, r).shell(w)


def arc(cx, cy, r, w, a0, a1):
    """A stroked arc from angle a0 to a1 (degrees, clockwise on screen from +x), round caps, width w."""
    pts = []
    steps = max(6, int(abs(a1 - a0) / 6))
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polyline(pts, w * 0.5)


def pie(cx, cy, r, a0, a1):
    """A wedge of a disc between angles a0 and a1 (degrees, clockwise on screen from +x), a1 - a0 <= 180."""
    disc = circle(cx, cy, r)
    # Two half-planes bound the wedge.
    n0 = (math.sin(math.radians(a0)), -math.cos(math.radians(a0)))   # outward normal of the start edge
    n1 = (-math.sin(math.radians(a1)), math.cos(math.radians(a1)))   # outward normal of the end edge

    def f(x, y):
        dx = x - cx
        dy = y - cy
        h0 = dx * n0[0] + dy * n0[1]
        h1 = dx * n1[0] + dy * n1[1]
        h = h0 if h0 > h1 else h1
        d = disc.f(x, y)
        return d if d > h else h
    return Shape(f, disc.bb, exact=True)


def halfplane(nx, ny, c):
    """Points where nx*x + ny*y > c are outside (n normalised by the caller or here)."""
    l = math.sqrt(nx * nx + ny * ny)
    nx /= l
    ny /= l
    c /= l
    return Shape(lambda x, y: nx * x + ny * y - c, (-1e6, -1e6, 1e6, 1e6))


def warp(shape, fn, bb_pad):
    """Displace a shape's distance by fn(x, y) (pixels); not exact any more."""
    f = shape.f
    b = shape.bb
    return Shape(lambda x, y: f(x, y) + fn(x, y), (b[0] - bb_pad, b[1] - bb_pad, b[2] + bb_pad, b[3] + bb_pad), False)

# ----------------------------------------------------------------------------------------------------------------------
# Paints: functions (x, y) -> colour


def _stops_eval(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for i in range(1, len(stops)):
        t1, c1 = stops[i]
        if t <= t1:
            t0, c0 = stops[i - 1]
            u = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            return (c0[0] + (c1[0] - c0[0]) * u, c0[1] + (c1[1] - c0[1]) * u,
                    c0[2] + (c1[2] - c0[2]) * u, c0[3] + (c1[3] - c0[3]) * u)
    return stops[-1][1]


def _norm_stops(stops):
    if len(stops) and not (len(stops[0]) == 2 and isinstance(stops[0][1], tuple)):
        # plain list of colours: spread evenly
        n = len(stops)
        return [(i / (n - 1), c) for i, c in enumerate(stops)]
    return list(stops)


def linear(x0, y0, x1, y1, stops):
    st = _norm_stops(stops)
    dx = x1 - x0
    dy = y1 - y0
    inv = 1.0 / (dx * dx + dy * dy)
    if len(st) == 2:
        (t0, c0), (t1, c1) = st
        span = t1 - t0

        def p2(x, y):
            t = ((x - x0) * dx + (y - y0) * dy) * inv
            u = (t - t0) / span
            if u < 0.0:
                u = 0.0
            elif u > 1.0:
                u = 1.0
            return (c0[0] + (c1[0] - c0[0]) * u, c0[1] + (c1[1] - c0[1]) * u,
                    c0[2] + (c1[2] - c0[2]) * u, c0[3] + (c1[3] - c0[3]) * u)
        return p2

    def p(x, y):
        return _stops_eval(st, ((x - x0) * dx + (y - y0) * dy) * inv)
    return p


def vgrad(y0, y1, stops):
    return linear(0, y0, 0, y1, stops)


def radial(cx, cy, r, stops, sy=1.0):
    st = _norm_stops(stops)
    inv = 1.0 / r

    def p(x, y):
        dx = x - cx
        dy = (y - cy) / sy
        return _stops_eval(st, math.sqrt(dx * dx + dy * dy) * inv)
    return p


def angular(cx, cy, stops, a0=-90.0):
    """Conic gradient around (cx, cy), t = 0 at angle a0 going clockwise."""
    st = _norm_stops(stops)

    def p(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx)) - a0
        return _stops_eval(st, (a % 360.0) / 360.0)
    return p

# ----------------------------------------------------------------------------------------------------------------------
# Canvas


_SS = [((i + 0.5) / 4.0 - 0.5, (j + 0.5) / 4.0 - 0.5) for j in range(4) for i in range(4)]


class Canvas:
    def __init__(self, w, h, bg=None):
        self.w = w
        self.h = h
        self.buf = [0.0] * (w * h * 4)
        if bg is not None:
            self.fill(rect(0, 0, w, h), bg)

    # -- core filler ---------------------------------------------------------------------------------------------------
    def fill(self, shape, paint, opacity=1.0, soft=0.0, mode='over', clip=None):
        """Paint `shape` with `paint` (a colour or a function of (x, y)).

        soft > 0 gives a blurred edge spread over +-soft pixels (shadows and glows) instead of a crisp one.
        mode 'erase' removes coverage from what is already there (punches holes).
        clip is an optional Shape that limits where paint lands (crisp edge)."""
        w, h = self.w, self.h
        b = shape.bb
        pad = soft + 1.0
        x0 = max(0, int(math.floor(b[0] - pad)))
        y0 = max(0, int(math.floor(b[1] - pad)))
        x1 = min(w, int(math.ceil(b[2] + pad)))
        y1 = min(h, int(math.ceil(b[3] + pad)))
        if clip is not None:
            cb = clip.bb
            x0 = max(x0, int(math.floor(cb[0] - 1)))
            y0 = max(y0, int(math.floor(cb[1] - 1)))
            x1 = min(x1, int(math.ceil(cb[2] + 1)))
            y1 = min(y1, int(math.ceil(cb[3] + 1)))
        if x0 >= x1 or y0 >= y1:
            return
        f = shape.f
        exact = shape.exact
        buf = self.buf
        const = not callable(paint)
        if const:
            cr, cg, cb_, ca = paint
        thr = soft if soft > 1.0 else 1.0
        inv2s = 1.0 / (2.0 * soft) if soft > 0 else 0.0
        ss = _SS
        cf = clip.f if clip is not None else None
        erase = mode == 'erase'
        for y in range(y0, y1):
            py = y + 0.5
            row = y * w
            x = x0
            full_until = -1
            while x < x1:
                px = x + 0.5
                if x <= full_until:
                    cov = 1.0
                else:
                    d = f(px, py)
                    if d >= thr:
                        if exact:
                            x += int(d - thr) + 1
                        else:
                            x += 1
                        continue
                    if d <= -thr:
                        cov = 1.0
                        if exact:
                            full_until = x + int(-d - thr)
                    elif soft > 0.0:
                        t = (soft - d) * inv2s
                        cov = t * t * (3.0 - 2.0 * t)
                    else:
                        n = 0
                        for ox, oy in ss:
                            if f(px + ox, py + oy) < 0.0:
                                n += 1
                        cov = n * 0.0625
                        if n == 0:
                            x += 1
                            continue
                if cf is not None:
                    dc = cf(px, py)
                    if dc >= 1.0:
                        x += 1
                        continue
                    if dc > -1.0:
                        n = 0
                        for ox, oy in ss:
                            if cf(px + ox, py + oy) < 0.0:
                                n += 1
                        cov *= n * 0.0625
                if const:
                    r_, g_, b_, a_ = cr, cg, cb_, ca
                else:
                    r_, g_, b_, a_ = paint(px, py)
                a = a_ * cov * opacity
                if a <= 0.0:
                    x += 1
                    continue
                if a > 1.0:
                    a = 1.0
                i = (row + x) * 4
                ia = 1.0 - a
                if erase:
                    buf[i] *= ia
                    buf[i + 1] *= ia
                    buf[i + 2] *= ia
                    buf[i + 3] *= ia
                else:
                    buf[i] = r_ * a + buf[i] * ia
                    buf[i + 1] = g_ * a + buf[i + 1] * ia
                    buf[i + 2] = b_ * a + buf[i + 2] * ia
                    buf[i + 3] = a + buf[i + 3] * ia
                x += 1

    def fill_rows(self, paint_row):
        """Fast path for full-canvas backgrounds whose colour depends on y only: paint_row(y) -> colour (opaque)."""
        w = self.w
        buf = self.buf
        for y in range(self.h):
            r, g, b, a = paint_row(y + 0.5)
            i = y * w * 4
            buf[i:i + w * 4] = [r * a, g * a, b * a, a] * w

    def apply(self, fn, x0=0, y0=0, x1=None, y1=None):
        """Per-pixel post effect: fn(x, y, (r, g, b, a) premultiplied) -> new premultiplied tuple."""
        w = self.w
        x1 = self.w if x1 is None else x1
        y1 = self.h if y1 is None else y1
        buf = self.buf
        for y in range(y0, y1):
            for x in range(x0, x1):
                i = (y * w + x) * 4
                buf[i], buf[i + 1], buf[i + 2], buf[i + 3] = fn(x + 0.5, y + 0.5,
                                                                (buf[i], buf[i + 1], buf[i + 2], buf[i + 3]))

    def blit(self, other, dx, dy, opacity=1.0):
        """Composite another canvas on top at integer offset (dx, dy)."""
        for y in range(other.h):
            ty = y + dy
            if ty < 0 or ty >= self.h:
                continue
            for x in range(other.w):
                tx = x + dx
                if tx < 0 or tx >= self.w:
                    continue
                j = (y * other.w + x) * 4
                a = other.buf[j + 3] * opacity
                if a <= 0.0:
                    continue
                i = (ty * self.w + tx) * 4
                ia = 1.0 - a
                b = self.buf
                o = other.buf
                b[i] = o[j] * opacity + b[i] * ia
                b[i + 1] = o[j + 1] * opacity + b[i + 1] * ia
                b[i + 2] = o[j + 2] * opacity + b[i + 2] * ia
                b[i + 3] = a + b[i + 3] * ia

    def downsample(self, k):
        """Box-filter the canvas down by an integer factor (used for tiny pictures drawn at a larger scale)."""
        w2, h2 = self.w // k, self.h // k
        out = Canvas(w2, h2)
        inv = 1.0 / (k * k)
        for y in range(h2):
            for x in range(w2):
                s = [0.0, 0.0, 0.0, 0.0]
                for j in range(k):
                    for i in range(k):
                        o = (((y * k + j) * self.w) + x * k + i) * 4
                        s[0] += self.buf[o]
                        s[1] += self.buf[o + 1]
                        s[2] += self.buf[o + 2]
                        s[3] += self.buf[o + 3]
                o = (y * w2 + x) * 4
                out.buf[o:o + 4] = [v * inv for v in s]
        return out

    # -- output --------------------------------------------------------------------------------------------------------
    def to_rgba_bytes(self):
        buf = self.buf
        out = bytearray(self.w * self.h * 4)
        for i in range(0, len(buf), 4):
            a = buf[i + 3]
            if a <= 0.0:
                continue
            if a > 1.0:
                a = 1.0
            inv = 1.0 / a
            r = buf[i] * inv
            g = buf[i + 1] * inv
            b = buf[i + 2] * inv
            out[i] = 255 if r >= 1.0 else (0 if r <= 0.0 else int(r * 255.0 + 0.5))
            out[i + 1] = 255 if g >= 1.0 else (0 if g <= 0.0 else int(g * 255.0 + 0.5))
            out[i + 2] = 255 if b >= 1.0 else (0 if b <= 0.0 else int(b * 255.0 + 0.5))
            out[i + 3] = int(a * 255.0 + 0.5)
        return bytes(out)

    def save_png(self, path):
        write_png(path, self.w, self.h, self.to_rgba_bytes())


def _png_chunk(tag, data):
    c = struct.pack('>I', len(data)) + tag + data
    return c + struct.pack('>I', zlib.crc32(tag + data) & 0xFFFFFFFF)


def encode_png(w, h, rgba):
    """RGBA8 PNG. Each row takes whichever of the None/Sub/Up filters compresses best on its own, which keeps smooth
    gradients small. The byte-wise differences are done on whole rows as big integers (packed subtraction)."""
    stride = w * 4
    hi = int.from_bytes(b'\x80' * stride, 'big')
    lo = int.from_bytes(b'\x7f' * stride, 'big')

    def psub(x, y):
        return ((x | hi) - (y & lo)) ^ (((x ^ y) ^ hi) & hi)

    raw = bytearray()
    prev = 0
    for y in range(h):
        row = rgba[y * stride:(y + 1) * stride]
        xi = int.from_bytes(row, 'big')
        sub = psub(xi, xi >> 32).to_bytes(stride, 'big')
        up = psub(xi, prev).to_bytes(stride, 'big')
        best = min(((len(zlib.compress(d, 1)), ft, d) for ft, d in ((0, row), (1, sub), (2, up))),
                   key=lambda t: (t[0], t[1]))
        raw.append(best[1])
        raw += best[2]
        prev = xi
    ihdr = struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + _png_chunk(b'IHDR', ihdr) + _png_chunk(b'IDAT', zlib.compress(bytes(raw), 9)) +
            _png_chunk(b'IEND', b''))


def write_png(path, w, h, rgba):
    data = encode_png(w, h, rgba)
    with open(path, 'wb') as fh:
        fh.write(data)
