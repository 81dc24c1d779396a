"""Liveries: race stripes, number plates and roundels, side graphics, painted on a car's lofted skin.

A livery is thin geometry laid a few millimetres over the paint (decals follow the body's curve because every vertex
is projected onto the loft it lies on), in "Livery", the car's second colour, which contrasts with whatever paint the
car wears (the shops and the opponents set it from the paint with `contrast`), and in fixed colours that read on any
paint: white number plates with dark digits.
"""
import math

from gltf_writer import cross, norm, sub

# How far each layer floats over the paint: the plate over the paint, the digits over the plate. Enough for the depth
# buffer at a few hundred metres, too little to see as a step.
LIFT_LIVERY = 0.008
LIFT_PLATE = 0.009
LIFT_INK = 0.015


def contrast(hex_paint):
    """The livery colour for a paint: a deep shade of the paint's own hue on light paints, a pale tint on dark ones,
    so stripes and graphics stand out on every skin."""
    h = hex_paint.lstrip("#")
    r, g, b = (int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))
    luma = 0.299 * r + 0.587 * g + 0.114 * b
    if luma > 0.55:
        mix = [c * 0.22 + 0.03 for c in (r, g, b)]
    else:
        mix = [c * 0.12 + 0.88 for c in (r, g, b)]
    return "#" + "".join("%02x" % max(0, min(255, round(c * 255))) for c in mix)


class Surface:
    """The skin of one loft as a function: `make(z)` gives its cross-section at z (see shapes.Section)."""

    def __init__(self, make, z0, z1):
        self.make, self.z0, self.z1 = make, z0, z1

    def point(self, z, t):
        return self.make(z).point(t)[0]

    def normal(self, z, t):
        e = 1e-3
        zl, zh = max(self.z0, z - e), min(self.z1, z + e)
        dz = sub(self.point(zh, t), self.point(zl, t))
        dt = sub(self.point(z, t + e), self.point(z, t - e))
        n = norm(cross(dz, dt))
        p = self.point(z, t)
        c = self.make(z)
        radial = (p[0] - c.x, p[1] - (c.top + c.bottom) / 2, 0.0)
        if n[0] * radial[0] + n[1] * radial[1] < 0:
            n = (-n[0], -n[1], -n[2])
        return n

    def _solve(self, f, lo, hi, target):
        """t in [lo, hi] where f(t) meets target (f monotonic there)."""
        flo = f(lo) - target
        for _ in range(40):
            mid = (lo + hi) / 2
            fm = f(mid) - target
            if (fm < 0) == (flo < 0):
                lo, flo = mid, fm
            else:
                hi = mid
        return (lo + hi) / 2

    def side(self, z, y, side):
        """The point at height y on the right (side 1) or left (side -1) flank at z, and its normal. A height the
        flank does not reach there (over a wheel arch) is a fault of the livery's layout."""
        bottom, top = self.height_span(z)
        if not bottom < y < top:
            raise ValueError("livery point at height %.3f lies off the flank at z %.3f (%.3f to %.3f)"
                             % (y, z, bottom, top))
        if side > 0:
            t = self._solve(lambda t: self.point(z, t)[1], -math.pi / 2, math.pi / 2, y)
        else:
            t = self._solve(lambda t: -self.point(z, t)[1], math.pi / 2, 3 * math.pi / 2, -y)
        return self.point(z, t), self.normal(z, t)

    def top(self, z, x):
        """The point above x on the upper half of the section at z, and its normal."""
        t = self._solve(lambda t: -self.point(z, t)[0], 0.0, math.pi, -x)
        return self.point(z, t), self.normal(z, t)

    def height_span(self, z):
        c = self.make(z)
        return c.bottom, c.top


def _lifted(hit, lift):
    p, n = hit
    return (p[0] + n[0] * lift, p[1] + n[1] * lift, p[2] + n[2] * lift), n


def band(part, place, zs, across, lift=LIFT_LIVERY):
    """A strip over the skin: at each z of `zs`, from across(z)[0] to across(z)[-1] through the values between.
    `place(z, v)` puts the point v across at z on the skin (Surface.side with a flank bound, or Surface.top)."""
    rows = []
    for z in zs:
        row = []
        for v in across(z):
            p, n = _lifted(place(z, v), lift)
            row.append(part.vertex(p, n, flat=True))
        rows.append(row)
    for i in range(len(rows) - 1):
        for j in range(min(len(rows[i]), len(rows[i + 1])) - 1):
            part.quad(rows[i][j], rows[i + 1][j], rows[i + 1][j + 1], rows[i][j + 1])


def spread(lo, hi, count):
    return [lo + (hi - lo) * k / count for k in range(count + 1)]


def patch(part, place, corners, cells=2, lift=LIFT_PLATE):
    """A four-sided patch between 2D corners (a, b) given in order round it, laid over the skin as a small grid (its
    points blend the corners), so it follows the curve. `place(a, b)` puts a 2D point on the skin."""
    (a0, b0), (a1, b1), (a2, b2), (a3, b3) = corners
    rows = []
    for i in range(cells + 1):
        s = i / cells
        row = []
        for j in range(cells + 1):
            t = j / cells
            a = (a0 * (1 - s) + a1 * s) * (1 - t) + (a3 * (1 - s) + a2 * s) * t
            b = (b0 * (1 - s) + b1 * s) * (1 - t) + (b3 * (1 - s) + b2 * s) * t
            row.append(part.vertex(*_lifted(place(a, b), lift), flat=True))
        rows.append(row)
    for i in range(cells):
        for j in range(cells):
            part.quad(rows[i][j], rows[i + 1][j], rows[i + 1][j + 1], rows[i][j + 1])


def roundel(part, place, radius, lift=LIFT_PLATE, segs=16):
    """A disc of `radius` round (0, 0) of `place`, in three rings, so it follows the curve of the flank."""
    centre = part.vertex(*_lifted(place(0.0, 0.0), lift), flat=True)
    rings = []
    for k in (0.35, 0.7, 1.0):
        ring = []
        for j in range(segs):
            a = 2 * math.pi * j / segs
            ring.append(part.vertex(*_lifted(place(math.cos(a) * radius * k, math.sin(a) * radius * k), lift),
                                    flat=True))
        rings.append(ring)
    for j in range(segs):
        jn = (j + 1) % segs
        part.tri(centre, rings[0][j], rings[0][jn])
        for r in range(len(rings) - 1):
            part.quad(rings[r][j], rings[r + 1][j], rings[r + 1][jn], rings[r][jn])


# Seven bars on a cell one wide and two high: (x0, y0, x1, y1) of each.
_T = 0.3  # bar thickness
_SEGMENTS = {
    "a": (0.0, 2 - _T, 1.0, 2.0), "b": (1 - _T, 1.0, 1.0, 2.0), "c": (1 - _T, 0.0, 1.0, 1.0), "d": (0.0, 0.0, 1.0, _T),
    "e": (0.0, 0.0, _T, 1.0), "f": (0.0, 1.0, _T, 2.0), "g": (0.0, 1 - _T / 2, 1.0, 1 + _T / 2),
}
_DIGITS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
           "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def number(part, place, text, height, lift=LIFT_INK):
    """Digits drawn with bars, `height` tall, centred on (0, 0) of `place(u, v)`, where u runs the way the number
    reads and v up the digits."""
    w = height * 0.5
    gap = w * 0.4
    total = len(text) * w + (len(text) - 1) * gap
    for i, ch in enumerate(text):
        left = -total / 2 + i * (w + gap)
        for s in _DIGITS[ch]:
            x0, y0, x1, y1 = _SEGMENTS[s]
            u0, u1 = left + x0 * w, left + x1 * w
            v0, v1 = -height / 2 + y0 * height / 2, -height / 2 + y1 * height / 2
            patch(part, place, [(u0, v0), (u1, v0), (u1, v1), (u0, v1)], cells=1, lift=lift)


def on_flank(surface, side, cz, cy):
    """Places (u, v) on a flank round (cz, cy), u reading left to right as seen from that side."""
    return lambda u, v: surface.side(cz + side * u, cy + v, side)


def on_top(surface, cz, cx):
    """Places (u, v) on the top round (cz, cx), reading from behind the car (as the chase camera sees it)."""
    return lambda u, v: surface.top(cz + v, cx + u)
