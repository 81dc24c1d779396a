#!/usr/bin/env python3
"""Writes the five player cars as prefabs, assets/Cars/Car1.json … Car5.json, and the wear accessories that the
shops put on a car, assets/Cars/Wear.json.

Each car is a Rigidbody with a CarController, four WheelColliders and box colliders for its body and cabin; what the
player sees is the car's model (assets/Cars/Models/CarN.glb, sculpted by tools/gen_car_models): the bodywork, the
lamps, the brake lamps (switched by the LightsController) and four wheels that steer and spin. The car's origin is the height of its wheel mounts (wheel centres with the
suspension fully compressed); at rest the origin stands `radius + travel * targetPosition` above the road.

Handling follows the garage ratings of the save record's defaults (assets/Prefabs/PlayerDataDefaults.json):
  Speed        → top speed (km/h ≈ 1.35 × rating)
  Acceleration → 0–100 km/h time (18 → about 6 s … 31 → about 4 s)
  Control      → tyre grip and steering
The bodywork in the car's own colour has the material name "Paint": that is the layer a skin recolours.
Run:  python3 tools/gen_cars/gen_cars.py
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Cars")

GLASS = "#2d3f55"
HEAD = "#fff4d6"


def node(name, pos=(0, 0, 0), rot=None, scale=None, components=None, children=None, tag=None, layer=9, active=None):
    n = {"name": name}
    if tag:
        n["tag"] = tag
    n["layer"] = layer
    if active is not None:
        n["active"] = active
    n["position"] = [round(v, 4) for v in pos]
    if rot:
        n["rotation"] = list(rot)
    if scale:
        n["scale"] = [round(v, 4) for v in scale]
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def mesh(shape, color, emission=None, shadows=True, material=None):
    r = {"type": "MeshRenderer", "color": color, "castShadows": shadows}
    if material:
        r["materialName"] = material
    if emission:
        r["emission"] = emission
    return [{"type": "MeshFilter", "mesh": shape}, r]


def part(name, shape, color, pos, size, rot=None, collider=False, tag=None, emission=None, shadows=True,
         material=None):
    comps = mesh(shape, color, emission, shadows, material)
    if collider:
        comps.append({"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.3})
    return node(name, pos, rot, size, comps, tag=tag)


def model(car_name, part, shadows=True):
    return [{"type": "ModelRenderer", "model": "Cars/Models/" + car_name, "node": part, "castShadows": shadows}]


def wheel_visual(name, pos, car_name, side):
    # The pivot takes the wheel's pose (the controller steers and spins it); the model's wheel turns with it, its rim
    # facing out.
    return node(name, pos, None, None, None, [node("Wheel", components=model(car_name, "WheelLeft" if side < 0 else "WheelRight"))])


def collider(name, pos, size, rot=None, tag=None):
    return node(name, pos, rot, size, [{"type": "BoxCollider", "size": [1, 1, 1], "friction": 0.3}], tag=tag)


def car(cfg):
    r = cfg["radius"]
    travel = cfg["travel"]
    tp = cfg["targetPosition"]
    half_track = cfg["track"] / 2
    half_base = cfg["wheelbase"] / 2
    names = ["FL", "FR", "RL", "RR"]
    mounts = [(-half_track, 0, half_base), (half_track, 0, half_base), (-half_track, 0, -half_base), (half_track, 0, -half_base)]
    rest = travel * tp  # wheel centre below the mount at rest
    share = cfg["mass"] / 4
    k = share * (2 * math.pi * cfg["springHz"]) ** 2
    c = 2 * cfg["damping"] * math.sqrt(k * share)
    grip = cfg["grip"]

    children = []
    lift = cfg["lift"]  # the bodywork sits this much above (negative: below) the wheel mounts
    # Body parts. Only the body carries the tag the gates look for: one tagged collider per car, so a trigger hears
    # the car enter once (a ramp camera that toggles on each entry would otherwise switch on and off again).
    # The blocks of the body stay as its colliders (the physics of the cars as they were tuned); the model draws it.
    for p in cfg["parts"]:
        if not p.get("collider"):
            continue
        pos = [p["pos"][0], p["pos"][1] + lift, p["pos"][2]]
        children.append(collider(p["name"], pos, p["size"], p.get("rot"),
                                 tag="PlayerCollider" if p["name"] == "Body" else None))
    children.append(node("Model", components=model(cfg["name"], "Body")))
    children.append(node("Lights", components=model(cfg["name"], "Lights", shadows=False)))
    children.append(node("BrakeLights", active=False, components=model(cfg["name"], "BrakeLights", shadows=False)))

    wheel_refs = []
    for name, (x, y, z) in zip(names, mounts):
        front = name[0] == "F"
        wc = {
            "type": "WheelCollider",
            "radius": r,
            "mass": cfg["wheelMass"],
            "suspensionDistance": travel,
            "forceAppPointDistance": cfg["forceApp"],
            "suspensionSpring": {"spring": round(k), "damper": round(c), "targetPosition": tp},
            "forwardFriction": {"extremumSlip": 0.15, "extremumValue": 1.0, "asymptoteSlip": 0.6,
                                "asymptoteValue": 0.75, "stiffness": grip},
            "sidewaysFriction": {"extremumSlip": 0.15, "extremumValue": 1.0, "asymptoteSlip": 0.5,
                                 "asymptoteValue": 0.8, "stiffness": round(grip * (cfg["frontSide"] if front else cfg["rearSide"]), 3)},
        }
        children.append(node("Wheel" + name, (x, y, z), components=[wc]))
        side = -1 if x < 0 else 1
        children.append(wheel_visual("Wheel" + name + "_Visual", (x, y - rest, z), cfg["name"], side))
        drive = cfg["drive"]
        wheel_refs.append({"collider": "Wheel" + name, "visual": "Wheel" + name + "_Visual", "steer": front,
                           "motor": drive == "AWD" or (drive == "FWD") == front, "handbrake": not front})

    controller = {
        "type": "CarController",
        "wheels": wheel_refs,
        "maxSpeed": cfg["topSpeed"],
        "maxReverseSpeed": 30,
        "engineTorque": cfg["torque"],
        "enginePower": cfg["power"],
        "brakeTorque": cfg["brake"],
        "handbrakeTorque": cfg["brake"] * 1.6,
        "maxSteerAngle": cfg["steer"],
        "highSpeedSteerAngle": cfg["steerFast"],
        "highSpeedSteerAngleAtSpeed": 140,
        "steerSpeed": cfg["steerSpeed"],
        "airDrag": cfg["airDrag"],
        "downforce": cfg["downforce"],
        "antiRoll": round(cfg["antiRoll"] * cfg["mass"]),
        "handbrakeSideGrip": cfg["handbrakeSideGrip"],
        "gears": cfg["gears"],
    }
    # Sounds: the engine and tyre loops and the landing thump, placed in the world (an opponent fades away).
    def sound(name, clip=None):
        src = {"type": "AudioSource", "playOnAwake": False, "loop": clip is not None, "volume": 0,
               "spatialBlend": 0.8, "minDistance": 10, "maxDistance": 140}
        if clip:
            src["clip"] = clip
        return node(name, components=[src])
    children += [sound("EngineSound", "Sounds/Engine"), sound("TyreSound", "Sounds/TyreSqueal"), sound("ImpactSound")]
    audio = {"type": "CarAudio", "engineSource": "EngineSound", "tyreSource": "TyreSound",
             "impactSource": "ImpactSound", "landClip": "Sounds/Crash3"}
    rigidbody = {"type": "Rigidbody", "mass": cfg["mass"], "drag": 0.0, "angularDrag": 0.3,
                 "centerOfMass": cfg["com"], "maxAngularVelocity": 8}
    root = node(cfg["name"], (0, 0, 0), tag="Player", components=[rigidbody, controller, audio], children=children)
    root["comment"] = (cfg["title"] + ". Garage ratings " + json.dumps(cfg["ratings"]) +
                       "; generated by tools/gen_cars/gen_cars.py, edit the script rather than this file.")
    return root


# The parts in the car's own colour: its paint layer, which a skin recolours.
PAINTED = {"Body", "Cabin", "Nose", "Cab"}


def box(name, color, pos, size, collider=False, shape="box", rot=None):
    return {"name": name, "color": color, "pos": pos, "size": size, "collider": collider, "shape": shape, "rot": rot}


CARS = [
    {   # 1: a red hatchback — short, tall, nimble, front-wheel drive.
        "name": "Car1", "lift": -0.22, "title": "Hatchback (red)", "ratings": {"Speed": 110, "Acceleration": 22, "Control": 55, "N2O": 30},
        "mass": 1100, "com": [0, 0.0, 0.35], "drive": "FWD",
        "radius": 0.33, "tyreWidth": 0.26, "wheelMass": 18, "travel": 0.28, "targetPosition": 0.5,
        "track": 1.62, "wheelbase": 2.4, "springHz": 1.7, "damping": 0.65, "forceApp": 0.15,
        "grip": 1.3, "frontSide": 1.0, "rearSide": 1.08,
        "topSpeed": 150, "torque": 2300, "power": 128, "brake": 1700, "airDrag": 0.40, "downforce": 0.8,
        "steer": 36, "steerFast": 9, "steerSpeed": 3.8, "antiRoll": 7.0, "handbrakeSideGrip": 0.45, "gears": 5,
        "lightX": 0.55, "lightY": 0.28, "lightFront": 1.78, "lightBack": -1.78,
        "parts": [
            box("Body", "#e0312b", [0, 0.25, 0], [1.62, 0.56, 3.55], collider=True),
            box("Cabin", "#e0312b", [0, 0.78, -0.25], [1.44, 0.52, 2.1], collider=True),
            box("Windows", GLASS, [0, 0.8, -0.25], [1.48, 0.32, 2.14]),
            box("Windscreen", GLASS, [0, 0.72, 0.93], [1.36, 0.4, 0.06], rot=[-28, 0, 0]),
            box("Bumper", "#34373d", [0, 0.06, 1.8], [1.66, 0.2, 0.14]),
            box("RearBumper", "#34373d", [0, 0.06, -1.8], [1.66, 0.2, 0.14]),
            box("Spoiler", "#b3221d", [0, 1.07, -1.25], [1.4, 0.07, 0.32]),
        ],
    },
    {   # 2: a blue muscle car — long, heavy, powerful, rear-wheel drive: it squirms when you floor it.
        "name": "Car2", "lift": -0.2, "title": "Muscle car (blue)", "ratings": {"Speed": 130, "Acceleration": 28, "Control": 40, "N2O": 45},
        "mass": 1500, "com": [0, 0.05, -0.05], "drive": "RWD",
        "radius": 0.36, "tyreWidth": 0.32, "wheelMass": 22, "travel": 0.28, "targetPosition": 0.5,
        "track": 1.8, "wheelbase": 2.85, "springHz": 1.5, "damping": 0.6, "forceApp": 0.12,
        "grip": 1.25, "frontSide": 1.0, "rearSide": 0.98,
        "topSpeed": 176, "torque": 3900, "power": 205, "brake": 2300, "airDrag": 0.42, "downforce": 1.0,
        "steer": 32, "steerFast": 7, "steerSpeed": 3.2, "antiRoll": 6.0, "handbrakeSideGrip": 0.4, "gears": 5,
        "lightX": 0.62, "lightY": 0.3, "lightFront": 2.33, "lightBack": -2.33,
        "parts": [
            box("Body", "#1f5fd6", [0, 0.27, 0], [1.82, 0.58, 4.6], collider=True),
            box("Cabin", "#1f5fd6", [0, 0.76, -0.35], [1.52, 0.42, 2.0], collider=True),
            box("Windows", GLASS, [0, 0.78, -0.35], [1.56, 0.26, 2.04]),
            box("Stripe", "#f3f5f8", [0, 0.565, 0.05], [0.34, 0.02, 4.52]),
            box("Bumper", "#c8ccd3", [0, 0.08, 2.32], [1.86, 0.16, 0.12]),
            box("RearBumper", "#c8ccd3", [0, 0.08, -2.32], [1.86, 0.16, 0.12]),
            box("Spoiler", "#173f94", [0, 0.66, -2.15], [1.6, 0.08, 0.28]),
        ],
    },
    {   # 3: an orange buggy — light, tall, long travel, four-wheel drive: grips on anything, lands soft.
        "name": "Car3", "lift": -0.08, "title": "Buggy (orange)", "ratings": {"Speed": 115, "Acceleration": 30, "Control": 60, "N2O": 40},
        "mass": 900, "com": [0, 0.0, 0.0], "drive": "AWD",
        "radius": 0.42, "tyreWidth": 0.36, "wheelMass": 16, "travel": 0.42, "targetPosition": 0.5,
        "track": 1.8, "wheelbase": 2.35, "springHz": 1.4, "damping": 0.7, "forceApp": 0.2,
        "grip": 1.3, "frontSide": 1.0, "rearSide": 1.05,
        "topSpeed": 155, "torque": 2900, "power": 138, "brake": 1700, "airDrag": 0.40, "downforce": 0.6,
        "steer": 38, "steerFast": 10, "steerSpeed": 4.0, "antiRoll": 5.0, "handbrakeSideGrip": 0.45, "gears": 5,
        "lightX": 0.45, "lightY": 0.42, "lightFront": 1.46, "lightBack": -1.36,
        "parts": [
            box("Body", "#ff7a12", [0, 0.32, 0], [1.3, 0.42, 2.9], collider=True),
            box("Seat", "#2a2d33", [0, 0.66, -0.2], [0.9, 0.3, 1.1], collider=True),
            box("CageFront", "#30343b", [0, 1.05, 0.35], [1.2, 0.08, 0.08]),
            box("CageBack", "#30343b", [0, 1.05, -0.75], [1.2, 0.08, 0.08]),
            box("CageLeft", "#30343b", [-0.6, 1.05, -0.2], [0.08, 0.08, 1.18]),
            box("CageRight", "#30343b", [0.6, 1.05, -0.2], [0.08, 0.08, 1.18]),
            box("PostFL", "#30343b", [-0.6, 0.8, 0.35], [0.08, 0.5, 0.08]),
            box("PostFR", "#30343b", [0.6, 0.8, 0.35], [0.08, 0.5, 0.08]),
            box("PostBL", "#30343b", [-0.6, 0.8, -0.75], [0.08, 0.5, 0.08]),
            box("PostBR", "#30343b", [0.6, 0.8, -0.75], [0.08, 0.5, 0.08]),
            box("Nose", "#ff7a12", [0, 0.42, 1.35], [1.1, 0.3, 0.5], shape="wedge", rot=[0, 180, 0]),
            box("Spoiler", "#30343b", [0, 0.92, -1.3], [1.4, 0.06, 0.3]),
        ],
    },
    {   # 4: a yellow sports coupe — low, wide, fast and precise, four-wheel drive.
        "name": "Car4", "lift": -0.12, "title": "Sports coupe (yellow)", "ratings": {"Speed": 136, "Acceleration": 31, "Control": 58, "N2O": 55},
        "mass": 1250, "com": [0, 0.0, 0.0], "drive": "AWD",
        "radius": 0.34, "tyreWidth": 0.32, "wheelMass": 18, "travel": 0.22, "targetPosition": 0.5,
        "track": 1.8, "wheelbase": 2.6, "springHz": 1.9, "damping": 0.7, "forceApp": 0.15,
        "grip": 1.35, "frontSide": 1.0, "rearSide": 1.02,
        "topSpeed": 184, "torque": 3600, "power": 178, "brake": 2300, "airDrag": 0.36, "downforce": 1.8,
        "steer": 33, "steerFast": 8, "steerSpeed": 4.2, "antiRoll": 8.0, "handbrakeSideGrip": 0.45, "gears": 6,
        "lightX": 0.6, "lightY": 0.2, "lightFront": 2.17, "lightBack": -2.17,
        "parts": [
            box("Body", "#ffc81f", [0, 0.18, 0], [1.82, 0.44, 4.3], collider=True),
            box("Cabin", "#ffc81f", [0, 0.56, -0.3], [1.4, 0.36, 1.7], collider=True),
            box("Windows", GLASS, [0, 0.58, -0.3], [1.44, 0.22, 1.74]),
            box("Windscreen", GLASS, [0, 0.52, 0.62], [1.34, 0.34, 0.1], rot=[-50, 0, 0]),
            box("Splitter", "#25272c", [0, -0.02, 2.16], [1.84, 0.06, 0.24]),
            box("Wing", "#25272c", [0, 0.78, -1.95], [1.76, 0.06, 0.36]),
            box("WingPostL", "#25272c", [-0.5, 0.56, -1.95], [0.06, 0.4, 0.14]),
            box("WingPostR", "#25272c", [0.5, 0.56, -1.95], [0.06, 0.4, 0.14]),
        ],
    },
    {   # 5: a green truck — big, heavy, high, four-wheel drive: slow to go, hard to stop, unbothered by bumps.
        "name": "Car5", "lift": -0.12, "title": "Truck (green)", "ratings": {"Speed": 100, "Acceleration": 18, "Control": 45, "N2O": 62},
        "mass": 2100, "com": [0, -0.15, 0.2], "drive": "AWD",
        "radius": 0.46, "tyreWidth": 0.38, "wheelMass": 35, "travel": 0.36, "targetPosition": 0.5,
        "track": 2.0, "wheelbase": 3.2, "springHz": 1.4, "damping": 0.7, "forceApp": 0.3,
        "grip": 1.2, "frontSide": 1.0, "rearSide": 1.05,
        "topSpeed": 136, "torque": 5500, "power": 236, "brake": 3600, "airDrag": 0.62, "downforce": 0.8,
        "steer": 32, "steerFast": 8, "steerSpeed": 3.0, "antiRoll": 9.0, "handbrakeSideGrip": 0.5, "gears": 5,
        "lightX": 0.7, "lightY": 0.42, "lightFront": 2.57, "lightBack": -2.57,
        "parts": [
            box("Body", "#2f9e44", [0, 0.35, 0], [2.0, 0.6, 5.1], collider=True),
            box("Cab", "#2f9e44", [0, 1.12, 1.05], [1.9, 0.95, 1.75], collider=True),
            box("Windows", GLASS, [0, 1.25, 1.05], [1.94, 0.42, 1.79]),
            box("Bed", "#237a34", [0, 0.75, -1.3], [1.96, 0.22, 2.5]),
            box("BedLeft", "#237a34", [-0.95, 0.95, -1.3], [0.08, 0.4, 2.5]),
            box("BedRight", "#237a34", [0.95, 0.95, -1.3], [0.08, 0.4, 2.5]),
            box("Grille", "#c8ccd3", [0, 0.48, 2.56], [1.6, 0.4, 0.06]),
            box("Bumper", "#34373d", [0, 0.12, 2.6], [2.04, 0.24, 0.2]),
            box("RearBumper", "#34373d", [0, 0.12, -2.6], [2.04, 0.24, 0.2]),
            box("LightBar", "#34373d", [0, 1.65, 1.3], [1.5, 0.1, 0.14]),
        ],
    },
]


# ---- the wear accessories ------------------------------------------------------------------------------------------
# Laid out on a unit car: x across (-0.5 … 0.5), y from the wheels' contact (0) to the roof (1), z from the rear
# (-0.5) to the front (0.5). CarLook stretches the rig over the real car, so the parts are sized in those units.
CHROME = "#c9ced6"
DARK = "#2b2f36"


def wear_rig():
    def piece(name, color, pos, size, emission=None):
        return part(name, "box", color, pos, size, emission=emission, shadows=emission is None)

    roof_box = node("RoofBox", children=[
        piece("Box", "#3a4a66", (0, 1.06, -0.08), (0.56, 0.12, 0.3)),
        piece("Lid", "#4b5f82", (0, 1.125, -0.08), (0.5, 0.02, 0.27)),
        piece("RailL", DARK, (-0.3, 1.01, -0.08), (0.03, 0.03, 0.36)),
        piece("RailR", DARK, (0.3, 1.01, -0.08), (0.03, 0.03, 0.36)),
    ], layer=9, active=False)
    spoiler = node("Spoiler", children=[
        piece("Wing", DARK, (0, 0.78, -0.47), (0.98, 0.035, 0.08)),
        piece("EndL", "#e03a2b", (-0.49, 0.76, -0.47), (0.02, 0.09, 0.1)),
        piece("EndR", "#e03a2b", (0.49, 0.76, -0.47), (0.02, 0.09, 0.1)),
        piece("PostL", DARK, (-0.28, 0.68, -0.46), (0.03, 0.18, 0.04)),
        piece("PostR", DARK, (0.28, 0.68, -0.46), (0.03, 0.18, 0.04)),
    ], layer=9, active=False)
    bull_bar = node("BullBar", children=[
        piece("Top", CHROME, (0, 0.52, 0.51), (0.72, 0.03, 0.025)),
        piece("Bottom", CHROME, (0, 0.2, 0.51), (0.86, 0.03, 0.025)),
        piece("PostL", CHROME, (-0.22, 0.36, 0.51), (0.03, 0.34, 0.025)),
        piece("PostR", CHROME, (0.22, 0.36, 0.51), (0.03, 0.34, 0.025)),
        piece("LampL", HEAD, (-0.3, 0.55, 0.515), (0.07, 0.05, 0.02), emission="#fff0c0"),
        piece("LampR", HEAD, (0.3, 0.55, 0.515), (0.07, 0.05, 0.02), emission="#fff0c0"),
    ], layer=9, active=False)
    lamps = [piece("Lamp%d" % i, HEAD, (-0.27 + 0.18 * i, 1.045, 0.06), (0.12, 0.04, 0.02), emission="#fff4c8")
             for i in range(4)]
    light_bar = node("LightBar", children=[
        piece("Bar", DARK, (0, 1.04, 0.03), (0.74, 0.05, 0.05)),
        piece("FootL", DARK, (-0.3, 1.01, 0.03), (0.03, 0.03, 0.05)),
        piece("FootR", DARK, (0.3, 1.01, 0.03), (0.03, 0.03, 0.05)),
    ] + lamps, layer=9, active=False)
    rig = node("Wear", components=[{"type": "WearEquip",
                                    "wears": ["RoofBox", "Spoiler", "BullBar", "LightBar"]}],
               children=[roof_box, spoiler, bull_bar, light_bar])
    rig["comment"] = ("The wear accessories a car shows (WearEquip, \"CurrentWearNum\" 0 roof box, 1 spoiler, 2 bull bar, "
                      "3 light bar); generated by tools/gen_cars/gen_cars.py.")
    return rig


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "Wear.json"), "w", encoding="utf-8") as f:
        json.dump(wear_rig(), f, indent=1, ensure_ascii=False)
        f.write("\n")
    for cfg in CARS:
        path = os.path.join(OUT, cfg["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(car(cfg), f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
