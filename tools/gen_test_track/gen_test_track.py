#!/usr/bin/env python3
"""Writes the test track scene: assets/scenes/TestTrack.json (`vaulter --scene TestTrack`).

A floating loop, driven clockwise from the start line:
  1. the start straight (x = 0, heading +z), 210 m;
  2. a banked U-turn to the right (a MeshCollider: 15° of bank, eased in and out);
  3. the back straight (x = 80, heading -z): a ramp, a 12 m gap, a landing slab, then a 3.5 m wide beam;
  4. a flat U-turn to the right made of box segments, back onto the start straight.
The route for the autopilot follows the centre line, with speeds where the track asks for them (a run-up for the
jump, care on the beam). A floor far below catches a car that falls off.

Run:  python3 tools/gen_test_track/gen_test_track.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "TestTrack.json")

ROAD = "#3b3f47"
STRIPE = "#f2f2ee"
SLAB = "#ff8a3d"
SLAB_DARK = "#d96a22"
KERB_RED = "#e0392f"
BEAM = "#4f8fd8"
RAMP = "#f6c445"
TRACK_LAYER = 10

WIDTH = 12.0
RADIUS = 40.0


def r4(v):
    return [round(x, 4) for x in v]


def node(name, pos=(0, 0, 0), rot=None, scale=None, components=None, children=None, layer=TRACK_LAYER, tag=None):
    n = {"name": name, "layer": layer, "position": r4(pos)}
    if tag:
        n["tag"] = tag
    if rot:
        n["rotation"] = r4(rot)
    if scale:
        n["scale"] = r4(scale)
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def visual(shape, color, shadows=True, receive=True):
    return [{"type": "MeshFilter", "mesh": shape},
            {"type": "MeshRenderer", "color": color, "castShadows": shadows, "receiveShadows": receive}]


def slab(name, center_xz, length, width=WIDTH, yaw=0.0, color=ROAD, under=SLAB, stripes=True, top=0.0):
    """A straight piece: road surface (collider) with edge stripes and a thick coloured slab below."""
    cx, cz = center_xz
    pieces = [node(name, (cx, top - 0.5, cz), (0, yaw, 0), (width, 1.0, length),
                   visual("box", color) + [{"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.6}])]
    pieces.append(node(name + "_Slab", (cx, top - 2.2, cz), (0, yaw, 0), (width + 1.0, 2.4, length), visual("box", under)))
    if stripes:
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        for side in (-1, 1):
            off = side * (width / 2 - 0.35)
            pieces.append(node(name + ("_StripeL" if side < 0 else "_StripeR"), (cx + off * c, top + 0.005, cz - off * s),
                               (0, yaw, 0), (0.3, 0.02, length), visual("box", STRIPE, shadows=False)))
    return pieces


def arc_points(center, radius, a0, a1, n):
    """Centre-line points of a clockwise (right-hand) turn: angle a measured so that a = 0 is at -x of the centre."""
    pts = []
    for i in range(n + 1):
        a = a0 + (a1 - a0) * i / n
        pts.append((center[0] - radius * math.cos(a), center[1] + radius * math.sin(a), a))
    return pts


def banked_turn(name, center, bank_deg, n=48):
    """A 180° right turn as one triangle mesh: the outer edge rises to `bank_deg`, eased in over the first and
    last fifth of the turn. Visuals are thin boxes along it."""
    verts, tris = [], []
    visuals = []
    half = WIDTH / 2
    samples = arc_points(center, RADIUS, 0.0, math.pi, n)

    def bank_at(a):
        u = a / math.pi
        ease = min(1.0, min(u, 1 - u) / 0.2)
        ease = ease * ease * (3 - 2 * ease)
        return math.radians(bank_deg) * ease

    for (x, z, a) in samples:
        b = bank_at(a)
        # Radial direction (from the centre outwards) at this angle.
        rx, rz = -math.cos(a), math.sin(a)
        for side in (-1, 1):  # -1 inner, +1 outer
            d = side * half * math.cos(b)
            y = side * half * math.sin(b)
            verts.append([round(x + rx * d, 4), round(y, 4), round(z + rz * d, 4)])
    for i in range(n):
        a, b, c, d = 2 * i, 2 * i + 1, 2 * i + 2, 2 * i + 3
        tris += [a, c, b, b, c, d]
    mesh = node(name, (0, 0, 0), components=[{"type": "MeshCollider", "vertices": verts, "triangles": tris,
                                              "friction": 0.6}])
    # Visual segments: a thin box per step, rolled by the bank (the outer side, on the left, higher).
    for i in range(n):
        (x0, z0, a0), (x1, z1, a1) = samples[i], samples[i + 1]
        am = (a0 + a1) / 2
        b = bank_at(am)
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
        seg = math.hypot(x1 - x0, z1 - z0) * 1.08
        # The box's top face lies on the road: its centre sits half its thickness below, along the road's up,
        # which leans towards the centre of the turn.
        rx, rz = -math.cos(am), math.sin(am)
        t = 0.3
        pos = (mx + rx * math.sin(b) * t / 2, -math.cos(b) * t / 2, mz + rz * math.sin(b) * t / 2)
        visuals.append(node("%s_Seg%02d" % (name, i), pos, (0, heading, -math.degrees(b)), (WIDTH * 1.02, t, seg),
                            visual("box", ROAD)))
        visuals.append(node("%s_Under%02d" % (name, i), (mx, -1.9, mz), (0, heading, 0), (WIDTH + 1.0, 2.4, seg),
                            visual("box", SLAB_DARK if i % 2 else SLAB)))
        if i % 2 == 0:
            # Kerbs on both edges, red and white.
            for side in (-1, 1):
                rx, rz = -math.cos(am), math.sin(am)
                d = side * (WIDTH / 2 + 0.25) * math.cos(b)
                y = side * (WIDTH / 2 + 0.25) * math.sin(b)
                visuals.append(node("%s_Kerb%02d%s" % (name, i, "o" if side > 0 else "i"), (mx + rx * d, y, mz + rz * d),
                                    (0, heading, -math.degrees(b)), (0.5, 0.18, seg * 0.5),
                                    visual("box", KERB_RED if (i // 2) % 2 else STRIPE, shadows=False)))
    return [mesh] + visuals


def flat_turn(name, center, n=20):
    """A flat 180° right turn of overlapping box segments (each one a BoxCollider)."""
    pieces = []
    samples = arc_points(center, RADIUS, math.pi, 2 * math.pi, n)
    for i in range(n):
        (x0, z0, _), (x1, z1, _) = samples[i], samples[i + 1]
        mx, mz = (x0 + x1) / 2, (z0 + z1) / 2
        heading = math.degrees(math.atan2(x1 - x0, z1 - z0))
        seg = math.hypot(x1 - x0, z1 - z0) * 1.12
        pieces += slab("%s_%02d" % (name, i), (mx, mz), seg, yaw=heading, under=SLAB_DARK if i % 2 else SLAB,
                       stripes=False)
    return pieces


def ramp(name, x, z_start, z_end, height):
    """A ramp climbing from z_start to z_end (heading -z): the wedge is the look, a mesh the surface."""
    length = abs(z_end - z_start)
    w = WIDTH - 1.0
    zc = (z_start + z_end) / 2
    look = node(name, (x, height / 2, zc), (0, 180, 0), (w, height, length), visual("wedge", RAMP))
    hx = w / 2
    # Slope, the two sides and the back wall (facing the gap).
    v = [[-hx, 0, z_start], [hx, 0, z_start], [hx, height, z_end], [-hx, height, z_end],
         [-hx, 0, z_end], [hx, 0, z_end]]
    for p in v:
        p[0] += x
    t = [0, 1, 2, 0, 2, 3,   # slope
         0, 3, 4, 1, 5, 2,   # sides
         3, 2, 5, 3, 5, 4]   # back
    surface = node(name + "_Surface", (0, 0, 0), components=[{"type": "MeshCollider", "vertices": [r4(p) for p in v],
                                                              "triangles": t, "friction": 0.6}])
    return [look, surface]


def pillar(name, x, z, top=-3.4, height=40.0):
    return node(name, (x, top - height / 2, z), None, (2.2, height, 2.2), visual("box", "#c9c2b8"))


def main():
    objects = []
    objects.append(node("Sun", (0, 50, 0), (48, -35, 0), layer=0,
                        components=[{"type": "Light", "intensity": 1.1, "shadows": True, "shadowDistance": 90}]))
    objects.append(node("RenderSettings", layer=0, components=[{
        "type": "RenderSettings", "ambientColor": "#8a93a6", "fog": True, "fogColor": "#c9dcf0",
        "fogStart": 120, "fogEnd": 600,
        "skyTop": "#3f7fe0", "skyHorizon": "#cfe3f6", "skyBottom": "#9fb3c8"}]))
    objects.append(node("Main Camera", (0, 4, -8), layer=0, tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 62, "nearClipPlane": 0.3, "farClipPlane": 900},
        {"type": "DrivingCamera", "playerCar": None}]))
    objects.append(node("Start", (0, 1.0, 0), layer=0, components=[
        {"type": "CarSpawnPoint", "car": "Cars/Car1", "playerControl": True, "drivingCamera": "Main Camera"}]))

    track = []
    # 1: the start straight, from the end of the flat turn (z = -10) to the banked turn (z = 200).
    track += slab("StartStraight", (0, 95), 210)
    track.append(node("StartLine", (0, 0.01, 2), None, (WIDTH - 1, 0.02, 1.2), visual("box", STRIPE, shadows=False)))
    # 2: the banked turn, centre (40, 200).
    track += banked_turn("BankedTurn", (40, 200), 15)
    # 3: the back straight at x = 80 (heading -z): run-up, ramp, gap, landing, beam.
    track += slab("RunUp", (80, 169), 62)                # z 200 … 138
    track += ramp("Ramp", 80, 152, 138, 2.0)             # climbs 2 m over the last 14 m
    track += slab("Landing", (80, 93), 66)               # z 126 … 60; the gap is z 138 … 126
    track += slab("Beam", (80, 32.5), 55, width=3.5, under=BEAM, stripes=False)  # z 60 … 5
    track += slab("BeamExit", (80, -2.5), 15)            # z 5 … -10
    # 4: the flat turn back, centre (40, -10).
    track += flat_turn("FlatTurn", (40, -10))
    for i, (x, z) in enumerate([(0, 20), (0, 120), (0, 190), (80, 180), (80, 100), (80, 40), (80, 0), (40, -50)]):
        track.append(pillar("Pillar%02d" % i, x, z))
    objects.append(node("Track", children=track))

    floor = node("Floor", (40, -40.5, 80), None, (800, 1, 800),
                 visual("box", "#7fa36a", shadows=False) + [{"type": "BoxCollider", "size": [1, 1, 1]}], layer=0)
    objects.append(floor)

    # The autopilot's route along the centre line (speeds in km/h where the track asks for one).
    route = [("Straight1", (0, 0, 60), 0), ("Straight2", (0, 0, 150), 0), ("TurnIn", (0, 0, 196), 0)]
    for k, deg in enumerate((45, 90, 135)):
        a = math.radians(deg)
        route.append(("Bank%d" % (k + 1), (40 - RADIUS * math.cos(a), 0, 200 + RADIUS * math.sin(a)), 0))
    route += [("TurnOut", (80, 0, 196), 0), ("RunUp", (80, 0, 165), 75), ("RampTop", (80, 2, 139), 75),
              ("Landing", (80, 0, 112), 0), ("BeamIn", (80, 0, 64), 36), ("BeamMid", (80, 0, 32), 36),
              ("BeamOut", (80, 0, 4), 40)]
    for k, deg in enumerate((225, 270, 315)):
        a = math.radians(deg)
        route.append(("Flat%d" % (k + 1), (40 - RADIUS * math.cos(a), 0, -10 + RADIUS * math.sin(a)), 0))
    route += [("Home", (0, 0, -6), 0), ("Finish", (0, 0, 40), 0)]
    targets = [node(name, (x, y + 0.5, z), layer=0) for name, (x, y, z), _ in route]
    objects.append(node("Route", layer=0, children=targets))
    objects.append(node("Autopilot", layer=0, components=[{
        "type": "Autopilot", "enabled": False, "route": "Route", "speeds": [s for _, _, s in route],
        "cruiseSpeed": 90, "reachRadius": 6}]))

    scene = {"name": "TestTrack", "objects": objects}
    with open(OUT, "w", encoding="utf-8") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")
    print("wrote", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
