"""Shapes the cars are sculpted from: lofted bodies, ellipsoids, rounded boxes, tubes and lathed wheels.

Every shape adds triangles to a Part (one material) or, for lofts, to the part a chooser picks per face.
"""
import math

from gltf_writer import add, cross, dot, mul, norm, sub


def spline(keys, z):
    """Catmull-Rom through (z, value) keys sorted by z; flat beyond the ends."""
    if z <= keys[0][0]:
        return keys[0][1]
    if z >= keys[-1][0]:
        return keys[-1][1]
    for i in range(len(keys) - 1):
        z0, v0 = keys[i]
        z1, v1 = keys[i + 1]
        if z0 <= z <= z1:
            t = (z - z0) / (z1 - z0) if z1 > z0 else 0.0
            vp = keys[i - 1][1] if i > 0 else v0 - (v1 - v0)
            vn = keys[i + 2][1] if i + 2 < len(keys) else v1 + (v1 - v0)
            m0 = (v1 - vp) / 2
            m1 = (vn - v0) / 2
            t2, t3 = t * t, t * t * t
            return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * v1 + (t3 - t2) * m1
    return keys[-1][1]


def superellipse(t, n):
    c, s = math.cos(t), math.sin(t)
    e = 2.0 / n
    return (math.copysign(abs(c) ** e, c), math.copysign(abs(s) ** e, s))


class Section:
    """One cross-section of a loft: a rounded rectangle from `bottom` to `top`, `half` wide at the bottom and
    `half * taper` at the top, roundness `n` (2 round, 8 nearly square)."""

    def __init__(self, z, half, bottom, top, n=3.5, taper=1.0, x=0.0):
        self.z, self.half, self.bottom, self.top, self.n, self.taper, self.x = z, half, bottom, top, n, taper, x

    def point(self, t):
        u, v = superellipse(t, self.n)
        cy = (self.top + self.bottom) / 2
        hb = (self.top - self.bottom) / 2
        k = (v + 1) / 2  # 0 at the bottom, 1 at the top
        half = self.half * (1 + (self.taper - 1) * k)
        return (self.x + u * half, cy + v * hb, self.z), (u, v)


def loft(pick, sections, ring=28, caps=True):
    """Sweeps the sections (sorted by z) into a closed skin. `pick(face_centre, face_normal)` returns the Part each face
    goes to; faces of one part share vertices, so the part is smooth within itself."""
    rings = []
    for s in sections:
        rings.append([s.point(2 * math.pi * j / ring) for j in range(ring)])
    caches = {}

    def vid(part, i, j):
        key = (id(part), i, j)
        if key not in caches:
            p, (u, v) = rings[i][j]
            caches[key] = part.vertex(p, (u, v, 0.0))
        return caches[key]

    for i in range(len(rings) - 1):
        for j in range(ring):
            jn = (j + 1) % ring
            pa, pb, pc, pd = rings[i][j][0], rings[i + 1][j][0], rings[i + 1][jn][0], rings[i][jn][0]
            centre = mul(add(add(pa, pb), add(pc, pd)), 0.25)
            n = norm(cross(sub(pc, pa), sub(pb, pd)))
            radial = add(rings[i][j][1] + (0,), rings[i][jn][1] + (0,))
            if dot(n, radial) < 0:
                n = mul(n, -1)
            part = pick(centre, n)
            part.quad(vid(part, i, j), vid(part, i + 1, j), vid(part, i + 1, jn), vid(part, i, jn))
    if caps:
        for i, sign in ((0, -1.0), (len(rings) - 1, 1.0)):
            pts = [p for p, _ in rings[i]]
            c = mul(pts[0], 0)
            for p in pts:
                c = add(c, p)
            c = mul(c, 1.0 / len(pts))
            part = pick(c, (0.0, 0.0, sign))
            out = (0.0, 0.0, sign)
            ci = part.vertex(c, out, flat=True)
            ids = [part.vertex(p, out, flat=True) for p in pts]
            for j in range(ring):
                part.tri(ci, ids[j], ids[(j + 1) % ring])


def ellipsoid(part, centre, radii, rings=8, segs=14):
    ids = []
    for i in range(rings + 1):
        phi = math.pi * i / rings - math.pi / 2
        row = []
        for j in range(segs):
            th = 2 * math.pi * j / segs
            d = (math.cos(phi) * math.cos(th), math.sin(phi), math.cos(phi) * math.sin(th))
            p = (centre[0] + radii[0] * d[0], centre[1] + radii[1] * d[1], centre[2] + radii[2] * d[2])
            row.append(part.vertex(p, (d[0] / radii[0], d[1] / radii[1], d[2] / radii[2])))
        ids.append(row)
    for i in range(rings):
        for j in range(segs):
            jn = (j + 1) % segs
            part.quad(ids[i][j], ids[i + 1][j], ids[i + 1][jn], ids[i][jn])


def rounded_box(part, centre, size, n=6.0, ring=20):
    """A box with rounded edges along x and y and softened ends along z."""
    cx, cy, cz = centre
    sx, sy, sz = size
    e = min(sz * 0.25, 0.04)
    secs = []
    for z, k in ((-sz / 2, 0.9), (-sz / 2 + e, 1.0), (sz / 2 - e, 1.0), (sz / 2, 0.9)):
        secs.append(Section(cz + z, sx / 2 * k, cy - sy / 2 * k, cy + sy / 2 * k, n, x=cx))
    loft(lambda c, nn: part, secs, ring)


def tube(part, a, b, radius, segs=10):
    """A capped cylinder from a to b (roll cages, posts)."""
    axis = norm(sub(b, a))
    side = norm(cross(axis, (0.0, 1.0, 0.0) if abs(axis[1]) < 0.9 else (1.0, 0.0, 0.0)))
    up = cross(side, axis)
    ra, rb = [], []
    for j in range(segs):
        t = 2 * math.pi * j / segs
        d = add(mul(side, math.cos(t)), mul(up, math.sin(t)))
        ra.append(part.vertex(add(a, mul(d, radius)), d))
        rb.append(part.vertex(add(b, mul(d, radius)), d))
    for j in range(segs):
        jn = (j + 1) % segs
        part.quad(ra[j], rb[j], rb[jn], ra[jn])
    for ring, end, out in ((ra, a, mul(axis, -1)), (rb, b, axis)):
        c = part.vertex(end, out, flat=True)
        ids = [part.vertex(part.pos[i], out, flat=True) for i in ring]
        for j in range(segs):
            part.tri(c, ids[j], ids[(j + 1) % segs])


def lathe(part, profile, segs=24, x0=0.0):
    """Turns a profile of (x offset, radius) points around the x axis (wheels). Outward hints point away from the
    profile's centre, so tyres come out as rounded tori."""
    cx = sum(p[0] for p in profile) / len(profile)
    cr = sum(p[1] for p in profile) / len(profile)
    rows = []
    for (x, r) in profile:
        row = []
        for j in range(segs):
            t = 2 * math.pi * j / segs
            cy, cz = math.cos(t), math.sin(t)
            p = (x0 + x, r * cy, r * cz)
            out = (x - cx, (r - cr) * cy, (r - cr) * cz)
            row.append(part.vertex(p, out))
        rows.append(row)
    for i in range(len(rows) - 1):
        for j in range(segs):
            jn = (j + 1) % segs
            part.quad(rows[i][j], rows[i + 1][j], rows[i + 1][jn], rows[i][jn])


def disc(part, x, radius, outward, segs=24):
    """A flat disc facing +x (outward 1) or -x (outward -1)."""
    out = (float(outward), 0.0, 0.0)
    c = part.vertex((x, 0.0, 0.0), out, flat=True)
    ids = [part.vertex((x, radius * math.cos(2 * math.pi * j / segs), radius * math.sin(2 * math.pi * j / segs)),
                       out, flat=True) for j in range(segs)]
    for j in range(segs):
        part.tri(c, ids[j], ids[(j + 1) % segs])
