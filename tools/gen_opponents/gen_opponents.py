#!/usr/bin/env python3
"""Writes the opponent cars as prefabs: assets/Level/OpponentCar1.json … OpponentCar5.json.

Each opponent is one of the five player cars (assets/Cars/CarN.json, written by tools/gen_cars, showing the glTF
model of tools/gen_car_models) in its own paint (OpponentPaint recolours the model's "Paint" material and its "Livery" to match),
driven by a TavikSmartAICar instead of the player's CarController: the same body, wheel colliders and visible
wheels, a centre-of-mass marker, the engine, tyre and crash sounds, and a TavikWheelCollider on every wheel for the
skid marks. The body's collider carries the tag "AICarCollider", which the lap line counts.
Run after gen_cars:  python3 tools/gen_opponents/gen_opponents.py
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gen_car_models"))
from livery import contrast  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CARS = os.path.join(ROOT, "assets", "Cars")
OUT = os.path.join(ROOT, "assets", "Level")

# Paint and the engine's character of each opponent.
OPPONENTS = [
    {"base": 1, "body": "#2b7de0", "torque": 820, "top": 96},
    {"base": 2, "body": "#f2c12e", "torque": 860, "top": 100},
    {"base": 3, "body": "#27b36b", "torque": 800, "top": 94},
    {"base": 4, "body": "#9b4de0", "torque": 840, "top": 98},
    {"base": 5, "body": "#f0f0f0", "torque": 880, "top": 102},
]

# Speeds (the opponents' scale: m/s × 3) at which each of the six gears is left, and each gear's torque share.
GEAR_SPEED = [24, 44, 64, 84, 104, 130]
TORQUE_CURVES = [
    {"speeds": [0, top], "values": [1.0, share]}
    for top, share in zip(GEAR_SPEED, [0.75, 0.7, 0.65, 0.6, 0.55, 0.5])
]


def main():
    for i, o in enumerate(OPPONENTS, start=1):
        with open(os.path.join(CARS, "Car%d.json" % o["base"]), encoding="utf-8") as f:
            car = json.load(f)
        car = copy.deepcopy(car)
        car["name"] = "OpponentCar%d" % i
        car["tag"] = "Untagged"
        # The player's own parts stay with the player's cars: the controls and the player's engine sounds.
        car["components"] = [c for c in car["components"] if c["type"] not in ("CarController", "CarAudio")]
        car["components"].append({"type": "OpponentPaint", "color": o["body"], "livery": contrast(o["body"])})
        car["children"] = [c for c in car["children"] if c["name"] not in ("EngineSound", "TyreSound", "ImpactSound")]
        for child in car["children"]:
            name = child["name"]
            if name == "Body":
                child["tag"] = "AICarCollider"
            if name in ("WheelFL", "WheelFR", "WheelRL", "WheelRR"):
                child["components"].append({"type": "TavikWheelCollider"})
        com = next(c for c in car["components"] if c["type"] == "Rigidbody")["centerOfMass"]
        car["children"].append({"name": "COM", "layer": 9, "position": com})
        car["components"].append({
            "type": "TavikSmartAICar",
            "enabled": False,
            "FrontLeftWheelTransform": "WheelFL_Visual",
            "FrontRightWheelTransform": "WheelFR_Visual",
            "RearLeftWheelTransform": "WheelRL_Visual",
            "RearRightWheelTransform": "WheelRR_Visual",
            "FrontLeftWheelCollider": "WheelFL",
            "FrontRightWheelCollider": "WheelFR",
            "RearLeftWheelCollider": "WheelRL",
            "RearRightWheelCollider": "WheelRR",
            "COM": "COM",
            "_wheelTypeChoise": 0,
            "engineTorque": o["torque"],
            "brakeTorque": 1400,
            "maximumSpeed": o["top"],
            "steerAngle": 32,
            "highSpeedSteerAngle": 12,
            "highSpeedSteerAngleAtSpeed": 110,
            "antiRoll": 9000,
            "gearSpeed": GEAR_SPEED,
            "engineTorqueCurve": TORQUE_CURVES,
            "engineClip": "Sounds/Engine",
            "skidClip": "Sounds/TyreSqueal",
            "crashClips": ["Sounds/Crash", "Sounds/Crash2", "Sounds/Crash3"],
        })
        path = os.path.join(OUT, "OpponentCar%d.json" % i)
        with open(path, "w", encoding="utf-8") as f:
            json.dump(car, f, indent=1, ensure_ascii=False)
            f.write("\n")
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
