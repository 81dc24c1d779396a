"""A small glTF 2.0 binary (.glb) writer and the mesh builder the car models are sculpted with.

Meshes are built in the game's frame (left-handed: +X right, +Y up, +Z forward; a triangle faces where
cross(b - a, c - a) points). The writer converts to glTF's right-handed frame, whose +X is the model's left: x is
mirrored and every triangle's winding flipped, so the files look right in any glTF viewer and the game's loader undoes
exactly this.
"""
import json
import math
import struct


def srgb_to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def hex_color(h, alpha=1.0):
    h = h.lstrip("#")
    return [int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4)] + [alpha]


# ---- vector helpers ----------------------------------------------------------------------------------------------
def add(a, b):
    return (a[0] + b[0], a[1] + b[1], a[2] + b[2])


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def mul(a, k):
    return (a[0] * k, a[1] * k, a[2] * k)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def norm(a):
    l = math.sqrt(dot(a, a))
    return (0.0, 1.0, 0.0) if l < 1e-12 else (a[0] / l, a[1] / l, a[2] / l)


class Part:
    """Triangles of one material: vertices with outward hints, smooth normals computed when written."""

    def __init__(self):
        self.pos = []
        self.out = []   # a direction pointing out of the surface at each vertex, to orient the triangles
        self.tris = []
        self.flat = []  # per vertex: True keeps the hint as the normal (caps, flat faces)

    def vertex(self, p, outward, flat=False):
        self.pos.append(tuple(p))
        self.out.append(norm(outward))
        self.flat.append(flat)
        return len(self.pos) - 1

    def tri(self, a, b, c):
        n = cross(sub(self.pos[b], self.pos[a]), sub(self.pos[c], self.pos[a]))
        hint = add(add(self.out[a], self.out[b]), self.out[c])
        if dot(n, n) < 1e-16:
            return
        if dot(n, hint) < 0:
            b, c = c, b
        self.tris.append((a, b, c))

    def quad(self, a, b, c, d):
        self.tri(a, b, c)
        self.tri(a, c, d)

    def normals(self):
        acc = [(0.0, 0.0, 0.0)] * len(self.pos)
        for a, b, c in self.tris:
            n = cross(sub(self.pos[b], self.pos[a]), sub(self.pos[c], self.pos[a]))
            for i in (a, b, c):
                acc[i] = add(acc[i], n)
        return [self.out[i] if self.flat[i] else norm(acc[i]) for i in range(len(self.pos))]


class Model:
    """Named nodes, each one mesh made of parts keyed by material name."""

    def __init__(self):
        self.nodes = {}       # node name -> {material name: Part}
        self.materials = {}   # material name -> (rgba sRGB, emission sRGB or None, roughness, metallic)

    def material(self, name, rgba, emission=None, roughness=0.5, metallic=0.0):
        self.materials[name] = (rgba, emission, roughness, metallic)

    def part(self, node, material):
        assert material in self.materials, "material %s is not declared" % material
        return self.nodes.setdefault(node, {}).setdefault(material, Part())

    def write_glb(self, path, generator):
        blob = bytearray()
        views, accessors, meshes, nodes = [], [], [], []
        mat_names = list(self.materials)

        def view(data, target):
            while len(blob) % 4:
                blob.append(0)
            views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
            blob.extend(data)
            return len(views) - 1

        for node_name, parts in self.nodes.items():
            prims = []
            for mat, p in parts.items():
                if not p.tris:
                    continue
                pos = [(-x, y, z) for x, y, z in p.pos]          # to glTF's frame: mirror x
                nrm = [(-x, y, z) for x, y, z in p.normals()]
                idx = [i for a, b, c in p.tris for i in (a, c, b)]  # mirrored, so the winding turns
                pos_bytes = b"".join(struct.pack("<3f", *v) for v in pos)
                nrm_bytes = b"".join(struct.pack("<3f", *v) for v in nrm)
                idx_bytes = struct.pack("<%dI" % len(idx), *idx)
                lo = [min(v[k] for v in pos) for k in range(3)]
                hi = [max(v[k] for v in pos) for k in range(3)]
                accessors.append({"bufferView": view(pos_bytes, 34962), "componentType": 5126, "count": len(pos),
                                  "type": "VEC3", "min": lo, "max": hi})
                a_pos = len(accessors) - 1
                accessors.append({"bufferView": view(nrm_bytes, 34962), "componentType": 5126, "count": len(nrm),
                                  "type": "VEC3"})
                a_nrm = len(accessors) - 1
                accessors.append({"bufferView": view(idx_bytes, 34963), "componentType": 5125, "count": len(idx),
                                  "type": "SCALAR"})
                prims.append({"attributes": {"POSITION": a_pos, "NORMAL": a_nrm}, "indices": len(accessors) - 1,
                              "material": mat_names.index(mat)})
            meshes.append({"name": node_name, "primitives": prims})
            nodes.append({"name": node_name, "mesh": len(meshes) - 1})

        materials = []
        for name in mat_names:
            rgba, emission, rough, metal = self.materials[name]
            m = {"name": name, "pbrMetallicRoughness": {
                "baseColorFactor": [round(srgb_to_linear(c), 5) for c in rgba[:3]] + [rgba[3]],
                "metallicFactor": metal, "roughnessFactor": rough}}
            if emission:
                m["emissiveFactor"] = [round(srgb_to_linear(c), 5) for c in emission[:3]]
            if rgba[3] < 1:
                m["alphaMode"] = "BLEND"
            materials.append(m)

        doc = {"asset": {"version": "2.0", "generator": generator},
               "scene": 0, "scenes": [{"nodes": list(range(len(nodes)))}],
               "nodes": nodes, "meshes": meshes, "materials": materials,
               "accessors": accessors, "bufferViews": views, "buffers": [{"byteLength": len(blob)}]}
        js = json.dumps(doc, separators=(",", ":")).encode()
        while len(js) % 4:
            js += b" "
        while len(blob) % 4:
            blob.append(0)
        total = 12 + 8 + len(js) + 8 + len(blob)
        with open(path, "wb") as f:
            f.write(struct.pack("<III", 0x46546C67, 2, total))
            f.write(struct.pack("<II", len(js), 0x4E4F534A))
            f.write(js)
            f.write(struct.pack("<II", len(blob), 0x004E4942))
            f.write(bytes(blob))
