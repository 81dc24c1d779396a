#!/usr/bin/env python3
"""Writes the sources of the bonus level bundle into assets/bundles/bonus/ (the build zips that folder into
build/bundles/vaulter-bonus.zip; tools/install-bundle.sh puts it where the desktop host finds it).

    python3 tools/gen_bonus_bundle/gen_bonus_bundle.py

scenes/BonusLevel.json   the gameplay scene of the bonus level: the one of the main game, with one level
levels/bonus.json        "Aurora Ridge", a night track under the northern lights: hops, a banked S and a long leap
Sky/aurora.png           its sky, 512 x 256: night blue, green curtains of light, stars

Every path inside the bundle is a resource path, so the mounted bundle reads like a part of assets/.
"""

import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "gen_pictures"))
from canvas import write_png  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "bundles", "bonus")
LEVEL_OBJECT = "Level1_AuroraRidge"


def bonus_scene():
    """The main gameplay scene with its seven levels replaced by the bonus level."""
    with open(os.path.join(ROOT, "assets", "scenes", "Vaulter_Levels.json"), encoding="utf-8") as f:
        scene = json.load(f)
    scene["name"] = "BonusLevel"
    level = {"name": LEVEL_OBJECT, "active": False,
             "components": [{"type": "Level", "LastKnownPosition": "Levels/%s/StartPoint" % LEVEL_OBJECT,
                             "isTimedMission": True, "isSurvivalMission": False, "time": 75, "smartCarList": [],
                             "CamerasList": []},
                            {"type": "TrackBuilder", "levelFile": "levels/bonus"}],
             "children": [{"name": "StartPoint", "position": [0, 0.6, -80]}, {"name": "Track"}]}
    for obj in scene["objects"]:
        if obj.get("name") == "Levels":
            obj["children"] = [level]
        for c in obj.get("components", []):
            if c.get("type") == "LevelsManager":
                c["Levels"] = ["Levels/" + LEVEL_OBJECT]
                c["freeModeLevel"] = "Levels/" + LEVEL_OBJECT
    return scene


def bonus_level():
    return {
        "name": "Aurora Ridge",
        "mission": {"kind": "race", "timed": True, "time": 75,
                    "title": {"zh": "极光山脊", "en": "Aurora Ridge"}},
        "look": {"sky": "Sky/aurora", "fog": {"color": "#1b3a4a", "start": 80, "end": 500},
                 "ambient": "#5a7a9c", "sun": {"color": "#b8ffe0", "intensity": 0.9, "pitch": 30, "yaw": 60},
                 "slab": "#2ad6a0", "accent": "#b37bff", "rail": "#b37bff", "road": "#c8d4e0", "pillars": 40,
                 "lamps": 30},
        "road": {"width": 14},
        "segments": [
            {"type": "straight", "length": 80},
            {"type": "curve", "turn": "left", "radius": 60, "angle": 90, "bank": 5},
            {"type": "ramp", "length": 24, "rise": 1.2},
            {"type": "gap", "length": 5, "drop": 0.37},
            {"type": "landing", "length": 30, "drop": 0.25},
            {"type": "straight", "length": 40},
            {"type": "curve", "turn": "right", "radius": 55, "angle": 90, "bank": 6},
            {"type": "curve", "turn": "right", "radius": 60, "angle": 60, "bank": 6},
            {"type": "slope", "length": 60, "rise": 1.5},
            {"type": "ramp", "length": 26, "rise": 1.5},
            {"type": "gap", "length": 7, "drop": 0.42},
            {"type": "landing", "length": 30, "drop": 0.65},
            {"type": "curve", "turn": "left", "radius": 60, "angle": 60, "bank": 5},
            {"type": "straight", "length": 70},
        ],
        "gates": [{"segment": 0, "at": 0.5}, {"segment": 5, "at": 0.5}, {"segment": 8, "at": 0.2},
                  {"segment": 13, "at": 0.75}],
        "props": [{"kind": "arch", "segment": 0, "at": 0.02},
                  {"kind": "balloon", "segment": 5, "at": 0.5, "side": 40, "offset": [0, 6, 0], "color": "#b37bff"},
                  {"kind": "tower", "segment": 8, "at": 0.5, "side": -38}],
    }


def aurora_sky(w=512, h=256):
    rnd = random.Random(7)
    px = bytearray(w * h * 4)
    top, mid, low = (0.04, 0.05, 0.16), (0.07, 0.13, 0.30), (0.12, 0.30, 0.36)
    for y in range(h):
        t = y / (h - 1)
        if t < 0.6:
            k = t / 0.6
            base = [top[i] + (mid[i] - top[i]) * k for i in range(3)]
        else:
            k = (t - 0.6) / 0.4
            base = [mid[i] + (low[i] - mid[i]) * k for i in range(3)]
        for x in range(w):
            u = x / w
            # Two curtains of light that ripple across the sky, brightest at their lower hem.
            glow = 0.0
            for phase, height, width, strength in ((0.0, 0.42, 0.10, 0.9), (2.1, 0.30, 0.08, 0.6)):
                hem = height + 0.06 * math.sin(2 * math.pi * (u * 2 + phase / 6.28)) + \
                    0.03 * math.sin(2 * math.pi * (u * 5.3 + phase))
                d = (hem - t) / width
                if -1 <= d <= 3:
                    # Brightest just above the hem, fading softly below it (no hard edge in the stretched sky).
                    fade = math.exp(-max(d, 0.0)) * min(1.0, (d + 1.0) ** 2)
                    glow += strength * fade * (0.75 + 0.25 * math.sin(2 * math.pi * u * 23 + phase))
            r = base[0] + glow * 0.10
            g = base[1] + glow * 0.75
            b = base[2] + glow * 0.45
            if t > 0.35 and glow > 0.2:
                r += glow * 0.25 * (t - 0.35)  # a violet fringe at the top of the curtain
                b += glow * 0.3 * (t - 0.35)
            i = (y * w + x) * 4
            px[i:i + 4] = bytes([min(255, int(c * 255)) for c in (r, g, b)] + [255])
    for _ in range(260):
        x, y = rnd.randrange(w), rnd.randrange(int(h * 0.55))
        i = (y * w + x) * 4
        v = rnd.uniform(0.6, 1.0)
        px[i:i + 3] = bytes(min(255, int(px[i + k] + 255 * v * 0.8)) for k in range(3))
    return px


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    write_json(os.path.join(OUT, "scenes", "BonusLevel.json"), bonus_scene())
    write_json(os.path.join(OUT, "levels", "bonus.json"), bonus_level())
    os.makedirs(os.path.join(OUT, "Sky"), exist_ok=True)
    write_png(os.path.join(OUT, "Sky", "aurora.png"), 512, 256, aurora_sky())
    print("wrote the bonus bundle sources in", os.path.relpath(OUT, ROOT))


if __name__ == "__main__":
    main()
