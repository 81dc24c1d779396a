#!/usr/bin/env python3
"""Sculpts the five player cars as glTF 2.0 models: assets/Cars/Models/Car1.glb … Car5.glb.

Each model has five nodes, all in the car's own frame (origin at the wheel mounts, as the car prefabs of
tools/gen_cars/gen_cars.py place them):
  Body         the bodywork: "Paint" (the layer skins recolour), "Livery" (the second colour, which contrasts
               with the paint), "Decal" (number plates, their digits in trim), "Glass", "Trim", "Chrome"
  Lights       head lamps (glowing) and the tail lamp lenses
  BrakeLights  the brake lamps, switched on by the car's lights controller while braking
  WheelLeft    tyre and rim with the rim facing left (-x); WheelRight the same facing right
and the scene assets/scenes/Showroom.json with the five cars side by side (vaulter --scene Showroom).
Sizes come from the cars' configuration in gen_cars.py (track, wheelbase, wheel radius, body size), so the models
sit on the physics the cars drive with.
Run:  python3 tools/gen_car_models/gen_car_models.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "gen_cars"))

import gen_cars  # noqa: E402
from gltf_writer import Model, hex_color  # noqa: E402
from livery import Surface, band, contrast, number, on_flank, on_top, patch, roundel, spread  # noqa: E402
from shapes import Section, ellipsoid, disc, lathe, loft, rounded_box, spline, tube  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "assets", "Cars", "Models")


# A factory second colour where the rule's would not suit the car (the skins still take the rule's).
FACTORY_LIVERY = {"Car5": "#1c1f24"}


def materials(m, paint, livery=None):
    m.material("Paint", hex_color(paint), roughness=0.25)
    m.material("Glass", hex_color("#1d2b3c"), roughness=0.05)
    m.material("Trim", hex_color("#26282d"), roughness=0.7)
    m.material("Chrome", hex_color("#d7dce3"), roughness=0.15, metallic=1.0)
    m.material("Livery", hex_color(livery or contrast(paint)), roughness=0.3)
    m.material("Decal", hex_color("#f4f6f8"), roughness=0.35)
    m.material("Tyre", hex_color("#1e2024"), roughness=0.9)
    m.material("Rim", hex_color("#c9ced6"), roughness=0.2, metallic=1.0)
    m.material("HeadLamp", hex_color("#fff6de"), emission=hex_color("#ffeec0"))
    m.material("TailLamp", hex_color("#6a1410"), roughness=0.2)
    m.material("BrakeLamp", hex_color("#ff2a1a"), emission=hex_color("#ff2010"))


class Frame:
    """Where the car's running gear is, from its physics configuration."""

    def __init__(self, cfg):
        self.r = cfg["radius"]
        self.wheel_y = -cfg["travel"] * cfg["targetPosition"]
        self.ground = self.wheel_y - self.r
        self.half_track = cfg["track"] / 2
        self.axles = (cfg["wheelbase"] / 2, -cfg["wheelbase"] / 2)
        self.tyre = cfg["tyreWidth"]
        body = next(p for p in cfg["parts"] if p["name"] == "Body")
        self.length = body["size"][2]
        self.width = body["size"][0]
        self.lift = cfg["lift"]


def samples(z0, z1, count, extra=()):
    zs = [z0 + (z1 - z0) * i / (count - 1) for i in range(count)]
    zs += [z for z in extra if z0 < z < z1]
    return sorted(set(round(z, 4) for z in zs))


def arch_bottom(f, z, base, top, scale=1.2):
    """The underside of the body with the wheel arches cut out above each axle."""
    y = base
    ra = f.r * scale
    for az in f.axles:
        dz = z - az
        if abs(dz) < ra:
            y = max(y, min(f.wheel_y + math.sqrt(ra * ra - dz * dz) * 0.95, top - 0.1))
    return y


def arch_edges(f, scale=1.2):
    ra = f.r * scale
    out = []
    for az in f.axles:
        out += [az - ra - 0.01, az - ra + 0.01, az + ra - 0.01, az + ra + 0.01]
    return out


def body_loft(m, f, top_keys, half_keys, bottom, n=3.5, count=44, arch=1.2):
    """The lower body from rear (-z) to front (+z): the top line and half width follow their keys, the underside
    is cut by the wheel arches. Faces underneath are trim. Returns the skin as a Surface, for the livery to be laid
    on."""
    z0, z1 = top_keys[0][0], top_keys[-1][0]

    def section(z):
        top = spline(top_keys, z)
        half = spline(half_keys, z)
        end = min(z - z0, z1 - z) / 0.25  # the ends round off
        k = 1.0 if end >= 1 else 0.86 + 0.14 * math.sqrt(max(end, 0))
        b = arch_bottom(f, z, bottom, top, arch)
        mid = (top + b) / 2
        return Section(z, half * k, mid - (mid - b) * k, mid + (top - mid) * k, n)

    secs = [section(z) for z in samples(z0, z1, count, arch_edges(f, arch))]
    paint, trim = m.part("Body", "Paint"), m.part("Body", "Trim")

    def pick(c, nn):
        if nn[1] < -0.45:
            return trim
        return paint

    loft(pick, secs, ring=32)
    return Surface(section, z0, z1)


def cabin_loft(m, f, roof_keys, half_keys, base_keys, taper=0.8, n=4.0, roof_z=None, count=24):
    """The greenhouse: glass all round, a painted roof where the top is flat (between roof_z[0] and roof_z[1]).
    Returns its skin as a Surface."""
    z0, z1 = roof_keys[0][0], roof_keys[-1][0]

    def section(z):
        top = spline(roof_keys, z)
        base = spline(base_keys, z)
        return Section(z, spline(half_keys, z), base, max(top, base + 0.02), n, taper)

    secs = [section(z) for z in samples(z0, z1, count)]
    glass, paint = m.part("Body", "Glass"), m.part("Body", "Paint")

    def pick(c, nn):
        if nn[1] > 0.82 and roof_z[0] <= c[2] <= roof_z[1]:
            return paint
        if nn[1] < -0.3:
            return paint
        return glass

    loft(pick, secs, ring=28)
    return Surface(section, z0, z1)


def wheels(m, f, rim_spokes=5, rim_colour_part="Rim"):
    r, hw = f.r, f.tyre / 2
    inner = r * 0.64
    for node, side in (("WheelLeft", -1), ("WheelRight", 1)):
        tyre = m.part(node, "Tyre")
        prof = []
        # A rounded tyre section, inner edge to tread to inner edge, turned about the axle.
        for i in range(13):
            a = math.pi * i / 12 - math.pi / 2
            x = hw * math.sin(a) * 1.0
            rr = inner + (r - inner) * (0.5 + 0.5 * math.cos(a) ** 0.6 if math.cos(a) > 0 else 0.5)
            prof.append((x, rr))
        prof = [(-hw, inner)] + prof + [(hw, inner)]
        lathe(tyre, prof, segs=26)
        rim = m.part(node, rim_colour_part)
        face = side * (hw - 0.015)
        # A dished rim: outer lip, a recessed face and a hub cap.
        lathe(rim, [(face, inner * 1.02), (face - side * 0.03, inner * 0.9), (face - side * 0.05, inner * 0.4),
                    (face - side * 0.02, inner * 0.25)], segs=24)
        disc(rim, face - side * 0.02, inner * 0.25, side, segs=16)
        disc(m.part(node, "Trim"), -face, inner * 1.0, -side, segs=20)  # the inside of the wheel, dark
        for k in range(rim_spokes):
            t = 2 * math.pi * k / rim_spokes
            a = (face - side * 0.04, inner * 0.3 * math.cos(t), inner * 0.3 * math.sin(t))
            b = (face - side * 0.025, inner * 0.95 * math.cos(t), inner * 0.95 * math.sin(t))
            tube(rim, a, b, inner * 0.09, segs=6)


def lamps(m, f, front_z, back_z, x, y, head=(0.17, 0.07, 0.06), tail=(0.16, 0.06, 0.05)):
    for s in (-1, 1):
        ellipsoid(m.part("Lights", "HeadLamp"), (s * x, y, front_z), head)
        ellipsoid(m.part("Lights", "TailLamp"), (s * x, y, back_z), tail)
        ellipsoid(m.part("BrakeLights", "BrakeLamp"), (s * x, y, back_z - 0.004),
                  (tail[0] * 1.08, tail[1] * 1.12, tail[2] * 1.1))


def bumpers(m, f, front_z, back_z, y, width, depth=0.16, height=0.16, part="Trim"):
    rounded_box(m.part("Body", part), (0, y, front_z), (width, height, depth))
    rounded_box(m.part("Body", part), (0, y, back_z), (width, height, depth))


# ---- liveries ------------------------------------------------------------------------------------------------------
# Each car wears its own: the hatchback a rally kit, the muscle car twin stripes, the buggy desert graphics, the
# coupe an endurance racer's band and roundels, the truck a two-tone split. The "Livery" parts take the car's second
# colour; the plates are white, their numbers in the dark trim (no material of their own: one draw less per car).
def _stretches(z0, z1, holes, step=0.12):
    """Sample positions from z0 to z1 split into stretches around the (a, b) holes (under the cabin), each sampled
    finely enough that a stripe follows the body's top line."""
    cuts = [(z0, z1)]
    for a, b in holes:
        out = []
        for lo, hi in cuts:
            if b <= lo or a >= hi:
                out.append((lo, hi))
                continue
            if a > lo:
                out.append((lo, a))
            if b < hi:
                out.append((b, hi))
        cuts = out
    return [spread(lo, hi, max(2, int(math.ceil((hi - lo) / step)))) for lo, hi in cuts if hi - lo > 0.05]


def top_stripe(m, surface, x0, x1, z0, z1, holes=(), part="Livery"):
    for zs in _stretches(z0, z1, holes):
        band(m.part("Body", part), surface.top, zs, lambda z: [x0, x1])


def number_plate(m, surface, side, cz, cy, half_z, half_y, text, round_plate=False):
    place = on_flank(surface, side, cz, cy)
    if round_plate:
        roundel(m.part("Body", "Decal"), place, half_y)
    else:
        patch(m.part("Body", "Decal"), place, [(-half_z, -half_y), (half_z, -half_y), (half_z, half_y),
                                               (-half_z, half_y)], cells=3)
    number(m.part("Body", "Trim"), place, text, half_y * 1.3)


def rally_livery(m, f, body, cabin, belt):
    L = f.length / 2
    for s in (-1, 1):
        # A belt stripe from lamp to lamp above the wheel arches, and the rally plate on the front door.
        band(m.part("Body", "Livery"), lambda z, y, s=s: body.side(z, y, s), spread(-L + 0.12, L - 0.3, 24),
             lambda z: [belt(z) - 0.05, belt(z) - 0.018])
        number_plate(m, body, s, 0.3, 0.02, 0.26, 0.11, "27")
    # The sunstrip across the top of the windscreen and a stripe down the bonnet.
    band(m.part("Body", "Livery"), cabin.top, spread(0.2, 0.42, 3), lambda z: spread(-0.5, 0.5, 4))
    top_stripe(m, body, -0.09, 0.09, 0.95, L - 0.05)


def racing_stripes(m, f, body, cabin, covered, roof_span):
    """Twin stripes nose to tail, over the roof, broken where the cabin and the bonnet scoop (`covered`) sit."""
    L = f.length / 2
    for x0, x1 in ((0.05, 0.21), (-0.21, -0.05)):
        top_stripe(m, body, x0, x1, -L + 0.04, L - 0.04, holes=covered)
        top_stripe(m, cabin, x0 * 0.9, x1 * 0.9, roof_span[0] + 0.05, roof_span[1] - 0.02)


def desert_livery(m, f, body, mid):
    # Three slanted flashes running back along each flank of the tub, shorter towards the rear, and a race roundel
    # on the bonnet.
    for s in (-1, 1):
        place = lambda z, y, s=s: body.side(z, y, s)
        for z, h in ((0.3, 0.22), (0.02, 0.18), (-0.26, 0.14)):
            y0, y1 = mid - h / 2, mid + h / 2
            w, lean = 0.14, 0.12
            patch(m.part("Body", "Livery"), place,
                  [(z - w, y0), (z, y0), (z + lean, y1), (z + lean - w, y1)], cells=3, lift=0.008)
    place = on_top(body, 0.95, 0.0)
    roundel(m.part("Body", "Decal"), place, 0.16)
    number(m.part("Body", "Trim"), place, "5", 0.2)


def endurance_livery(m, f, body, cabin, cabin_span, roof_span):
    L = f.length / 2
    # A broad band nose to tail over the bonnet, roof and rear deck, and white roundels on the doors.
    top_stripe(m, body, -0.2, 0.2, -L + 0.05, L - 0.06, holes=[cabin_span])
    top_stripe(m, cabin, -0.17, 0.17, roof_span[0], roof_span[1])
    for s in (-1, 1):
        number_plate(m, body, s, -0.5, 0.02, 0.13, 0.13, "44", round_plate=True)


TRUCK_SPLIT = 0.06  # the height below which the truck's flanks wear the second colour


def two_tone_livery(m, f, body, cab_span):
    L = f.length / 2
    # The flanks below the split in the second colour, between and beyond the wheel arches, a white pinstripe along
    # the split, and the cab doors' plates.
    arches = [(az - f.r * 1.2, az + f.r * 1.2) for az in f.axles]
    for s in (-1, 1):
        place = lambda z, y, s=s: body.side(z, y, s)
        for zs in _stretches(-L + 0.08, L - 0.08, arches, step=0.2):
            band(m.part("Body", "Livery"), place, zs,
                 lambda z: spread(body.height_span(z)[0] + 0.05, TRUCK_SPLIT, 3))
            band(m.part("Body", "Decal"), place, zs, lambda z: [TRUCK_SPLIT + 0.01, TRUCK_SPLIT + 0.045])
        number_plate(m, body, s, (cab_span[0] + cab_span[1]) / 2, 0.26, 0.26, 0.12, "55")


# ---- the five cars -----------------------------------------------------------------------------------------------
def hatchback(m, f):
    L, W = f.length / 2, f.width / 2
    base = f.ground + 0.2
    body = body_loft(m, f,
                     [(-L, 0.28), (-L * 0.7, 0.31), (0, 0.31), (L * 0.55, 0.22), (L, 0.1)],
                     [(-L, W * 0.95), (-L * 0.5, W), (L * 0.5, W), (L, W * 0.92)], base)
    belt = lambda z: spline([(-L, 0.28), (-L * 0.7, 0.31), (0, 0.31), (L * 0.55, 0.22), (L, 0.1)], z) - 0.03
    cz0, cz1 = -L * 0.96, L * 0.52
    cabin = cabin_loft(m, f,
               [(cz0, 0.62), (cz0 + 0.15, 0.84), (-0.2, 0.9), (0.3, 0.86), (cz1, belt(cz1) + 0.03)],
               [(cz0, W * 0.84), (0, W * 0.9), (cz1, W * 0.86)],
               [(z, belt(z)) for z in (cz0, -0.5, 0.0, 0.5, cz1)], taper=0.8, roof_z=(cz0 + 0.2, 0.35))
    rounded_box(m.part("Body", "Paint"), (0, 0.9, cz0 + 0.12), (W * 1.6, 0.05, 0.3))  # roof spoiler
    rounded_box(m.part("Body", "Trim"), (0, 0.0, L - 0.01), (W * 1.0, 0.12, 0.05))   # grille
    bumpers(m, f, L - 0.02, -L + 0.02, base + 0.06, f.width * 1.02)
    lamps(m, f, L - 0.06, -L + 0.03, W * 0.68, 0.14)
    rally_livery(m, f, body, cabin, belt)


def muscle(m, f):
    L, W = f.length / 2, f.width / 2
    base = f.ground + 0.2
    top = [(-L, 0.3), (-L * 0.8, 0.33), (-L * 0.3, 0.34), (L * 0.4, 0.33), (L * 0.9, 0.28), (L, 0.2)]
    body = body_loft(m, f, top, [(-L, W * 0.96), (-L * 0.6, W), (L * 0.6, W), (L, W * 0.96)], base, n=4.5)
    belt = lambda z: spline(top, z) - 0.03
    cz0, cz1 = -L * 0.62, L * 0.22
    cabin = cabin_loft(m, f,
               [(cz0, belt(cz0) + 0.03), (cz0 + 0.55, 0.76), (-0.3, 0.78), (0.0, 0.76), (cz1, belt(cz1) + 0.03)],
               [(cz0, W * 0.78), (-0.3, W * 0.84), (cz1, W * 0.8)],
               [(z, belt(z)) for z in (cz0, -0.6, 0.0, cz1)], taper=0.78, n=4.5, roof_z=(cz0 + 0.5, 0.05))
    rounded_box(m.part("Body", "Trim"), (0, 0.37, L * 0.45), (0.5, 0.09, 0.7))          # hood scoop
    rounded_box(m.part("Body", "Paint"), (0, 0.44, -L + 0.12), (f.width * 0.9, 0.04, 0.22))  # duck tail
    rounded_box(m.part("Body", "Chrome"), (0, 0.06, L - 0.005), (W * 1.3, 0.16, 0.04))  # grille
    bumpers(m, f, L - 0.02, -L + 0.02, base + 0.05, f.width * 1.02, part="Chrome", height=0.12)
    lamps(m, f, L - 0.05, -L + 0.04, W * 0.7, 0.14, head=(0.11, 0.1, 0.06), tail=(0.22, 0.05, 0.05))
    racing_stripes(m, f, body, cabin, [(cz0, cz1), (L * 0.45 - 0.37, L * 0.45 + 0.37)], (cz0 + 0.5, 0.05))


def buggy(m, f):
    L, W = f.length / 2, f.width / 2
    base = f.ground + 0.55
    top = [(-L, 0.38), (-L * 0.5, 0.4), (L * 0.2, 0.36), (L * 0.7, 0.3), (L, 0.18)]
    body = body_loft(m, f, top, [(-L, W * 0.8), (-L * 0.3, W * 0.9), (L * 0.3, W * 0.86), (L, W * 0.62)], base,
                     n=3.0, arch=1.3)
    trim = m.part("Body", "Trim")
    # Seats in the open tub, a roll cage over them and a spare wheel on the back.
    rounded_box(trim, (-0.3, 0.52, -0.25), (0.42, 0.32, 0.5))
    rounded_box(trim, (0.3, 0.52, -0.25), (0.42, 0.32, 0.5))
    y0, y1 = 0.38, 1.02
    zf, zb = 0.38, -0.78
    xs = W * 0.78
    for s in (-1, 1):
        tube(trim, (s * xs, y0, zf), (s * xs * 0.9, y1, zf - 0.2), 0.04)
        tube(trim, (s * xs, y0, zb), (s * xs * 0.9, y1, zb), 0.04)
        tube(trim, (s * xs * 0.9, y1, zf - 0.2), (s * xs * 0.9, y1, zb), 0.04)
        tube(trim, (s * xs, y0 + 0.05, zb), (s * xs * 0.6, y0, -L + 0.1), 0.035)
    tube(trim, (-xs * 0.9, y1, zf - 0.2), (xs * 0.9, y1, zf - 0.2), 0.04)
    tube(trim, (-xs * 0.9, y1, zb), (xs * 0.9, y1, zb), 0.04)
    tube(trim, (-xs, y0, zf), (xs, y0, zf), 0.04)
    rounded_box(m.part("Body", "Paint"), (0, 1.06, -0.3), (xs * 1.9, 0.04, 1.2))  # sun roof over the cage
    spare = m.part("Body", "Tyre")
    prof = [(-0.1, f.r * 0.45), (-0.12, f.r * 0.8), (-0.06, f.r * 0.95), (0.06, f.r * 0.95), (0.12, f.r * 0.8),
            (0.1, f.r * 0.45)]
    start = len(spare.pos)
    lathe(spare, prof, segs=20)
    # Stand the spare upright behind the tub: turn the lathed ring from the x axis onto the z axis.
    for i in range(start, len(spare.pos)):
        x, y, z = spare.pos[i]
        ox, oy, oz = spare.out[i]
        spare.pos[i] = (y * 0.9, 0.62 + z * 0.9, -L - 0.02 + x)
        spare.out[i] = (oy, oz, ox)
    rounded_box(m.part("Body", "Trim"), (0, base + 0.1, L - 0.02), (f.width * 0.7, 0.14, 0.16))
    rounded_box(m.part("Body", "Chrome"), (0, base + 0.1, L + 0.06), (f.width * 0.75, 0.05, 0.05))  # nudge bar
    lamps(m, f, L - 0.04, -L + 0.06, W * 0.5, 0.26, head=(0.1, 0.1, 0.06), tail=(0.08, 0.06, 0.05))
    desert_livery(m, f, body, (spline(top, 0.0) + base) / 2)


def coupe(m, f):
    L, W = f.length / 2, f.width / 2
    base = f.ground + 0.14
    top = [(-L, 0.2), (-L * 0.7, 0.24), (-L * 0.2, 0.24), (L * 0.4, 0.16), (L, 0.02)]
    body = body_loft(m, f, top, [(-L, W * 0.94), (-L * 0.55, W), (-L * 0.1, W * 0.95), (L * 0.5, W), (L, W * 0.86)],
                     base, n=3.2)
    belt = lambda z: spline(top, z) - 0.03
    cz0, cz1 = -L * 0.85, L * 0.3
    cabin = cabin_loft(m, f,
               [(cz0, belt(cz0) + 0.03), (-L * 0.35, 0.52), (-0.2, 0.56), (0.05, 0.54), (cz1, belt(cz1) + 0.03)],
               [(cz0, W * 0.7), (-0.2, W * 0.82), (cz1, W * 0.78)],
               [(z, belt(z)) for z in (cz0, -0.6, 0.0, cz1)], taper=0.72, n=3.0, roof_z=(-0.7, 0.1))
    trim = m.part("Body", "Trim")
    rounded_box(trim, (0, 0.6, -L + 0.22), (f.width * 0.96, 0.05, 0.32))           # wing
    for s in (-1, 1):
        rounded_box(trim, (s * W * 0.55, 0.43, -L + 0.24), (0.05, 0.34, 0.12))   # wing posts
        rounded_box(trim, (s * W * 0.97, 0.05, 0.1), (0.08, 0.14, 0.5))          # side intakes
    rounded_box(trim, (0, base + 0.02, L - 0.06), (f.width * 1.0, 0.05, 0.22))       # splitter
    rounded_box(trim, (0, base + 0.05, -L + 0.05), (f.width * 0.8, 0.1, 0.12))       # diffuser
    lamps(m, f, L - 0.1, -L + 0.03, W * 0.7, 0.04, head=(0.2, 0.05, 0.08), tail=(0.2, 0.04, 0.05))
    endurance_livery(m, f, body, cabin, (cz0, cz1), (-0.7, 0.1))


def truck(m, f):
    L, W = f.length / 2, f.width / 2
    base = f.ground + 0.32
    top = [(-L, 0.52), (-L * 0.2, 0.54), (L * 0.35, 0.6), (L * 0.8, 0.58), (L, 0.5)]
    body = body_loft(m, f, top, [(-L, W * 0.98), (L * 0.8, W), (L, W * 0.95)], base, n=6.0, arch=1.18)
    belt = lambda z: spline(top, z) - 0.03
    cz0, cz1 = 0.05, L * 0.64
    cabin_loft(m, f,
               [(cz0, 1.46), (cz0 + 0.4, 1.5), (cz1 - 0.35, 1.48), (cz1, belt(cz1) + 0.05)],
               [(cz0, W * 0.95), (cz1, W * 0.93)],
               [(z, belt(z)) for z in (cz0, 0.8, cz1)], taper=0.9, n=7.0, roof_z=(cz0, cz1 - 0.3))
    paint, trim, chrome = m.part("Body", "Paint"), m.part("Body", "Trim"), m.part("Body", "Chrome")
    # The bed: a floor and three walls behind the cab.
    bz0, bz1 = -L + 0.05, cz0 - 0.08
    rounded_box(trim, (0, 0.6, (bz0 + bz1) / 2), (f.width * 0.9, 0.06, bz1 - bz0))
    for s in (-1, 1):
        rounded_box(paint, (s * W * 0.95, 0.76, (bz0 + bz1) / 2), (0.09, 0.36, bz1 - bz0))
    rounded_box(paint, (0, 0.76, bz0), (f.width * 0.98, 0.36, 0.09))
    rounded_box(chrome, (0, 0.38, L - 0.005), (W * 1.4, 0.34, 0.05))               # grille
    rounded_box(trim, (0, 1.55, cz1 - 0.5), (W * 1.4, 0.09, 0.16))                  # light bar
    for k in range(4):
        ellipsoid(m.part("Lights", "HeadLamp"), (-W * 0.5 + k * W / 3, 1.55, cz1 - 0.41), (0.07, 0.04, 0.02))
    bumpers(m, f, L + 0.02, -L + 0.0, base + 0.04, f.width * 1.04, depth=0.22, height=0.22, part="Chrome")
    lamps(m, f, L - 0.04, -L + 0.0, W * 0.74, 0.4, head=(0.14, 0.09, 0.06), tail=(0.1, 0.12, 0.05))
    two_tone_livery(m, f, body, (cz0, cz1))


SCULPTS = {"Car1": hatchback, "Car2": muscle, "Car3": buggy, "Car4": coupe, "Car5": truck}


def build(cfg):
    m = Model()
    paint = next(p["color"] for p in cfg["parts"] if p["name"] == "Body")
    materials(m, paint, FACTORY_LIVERY.get(cfg["name"]))
    f = Frame(cfg)
    SCULPTS[cfg["name"]](m, f)
    wheels(m, f)
    return m


def showroom():
    """A scene with the five cars parked side by side, turned three-quarters to the camera: the quickest look at the
    models (vaulter --scene Showroom)."""
    def obj(name, pos, rot=(0, 0, 0), scale=None, components=(), layer=0, tag=None):
        o = {"name": name, "layer": layer, "position": list(pos), "rotation": list(rot)}
        if scale:
            o["scale"] = list(scale)
        if tag:
            o["tag"] = tag
        o["components"] = list(components)
        return o
    objects = [
        obj("Sun", (0, 40, 0), (42, -40, 0), components=[{"type": "Light", "intensity": 1.15, "shadows": True,
                                                           "shadowDistance": 60}]),
        obj("RenderSettings", (0, 0, 0), components=[{"type": "RenderSettings", "ambientColor": "#8d97ad", "fog": False,
                                                      "skyTop": "#4a86e0", "skyHorizon": "#d7e6f6", "skyBottom": "#a9bcd0"}]),
        obj("Main Camera", (6.5, 4.2, 11.5), (16, 208, 0), tag="MainCamera",
            components=[{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.3, "farClipPlane": 300}]),
        obj("Floor", (0, -1.0, 0), scale=(80, 1, 80), components=[
            {"type": "MeshFilter", "mesh": "box"},
            {"type": "MeshRenderer", "color": "#c9ced8", "receiveShadows": True},
            {"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.8}]),
    ]
    for i, cfg in enumerate(gen_cars.CARS):
        f = Frame(cfg)
        objects.append({"prefab": "Cars/" + cfg["name"], "name": cfg["name"],
                        "position": [(i - 2) * 3.2, -0.5 - f.ground + 0.02, 0], "rotation": [0, -30, 0]})
    return {"name": "Showroom", "objects": objects}


def main():
    os.makedirs(OUT, exist_ok=True)
    scene = os.path.join(ROOT, "assets", "scenes", "Showroom.json")
    with open(scene, "w", encoding="utf-8") as fh:
        json.dump(showroom(), fh, indent=1)
        fh.write("\n")
    for cfg in gen_cars.CARS:
        m = build(cfg)
        path = os.path.join(OUT, cfg["name"] + ".glb")
        m.write_glb(path, "tools/gen_car_models/gen_car_models.py")
        tris = sum(len(p.tris) for parts in m.nodes.values() for p in parts.values())
        print("wrote", os.path.relpath(path, ROOT), tris, "triangles")


if __name__ == "__main__":
    main()
