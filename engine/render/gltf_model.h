// Vaulter render — models read from glTF 2.0 files (.glb or .gltf): the cars and, later, props.
//
// A model is a list of parts, one per primitive of every node of the file's scene: the node's name, a mesh in the
// game's frame and the primitive's material. glTF is right-handed with +X on the model's left; the game is
// left-handed with +X on its right, so x is mirrored and every triangle's winding turned on the way in.
// Materials keep their glTF name (the car paint a skin recolours is "Paint"), their base colour and emission (linear
// in the file, sRGB in a Material), blending and double-sidedness. Node transforms are baked into the vertices.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct ModelPart {
  std::string node;
  MeshPtr mesh;
  Material material;
};

class GltfModel {
 public:
  std::vector<ModelPart> parts;

  /// Loads "Cars/Models/Car1" (assets/Cars/Models/Car1.glb, else .gltf). Cached per path, so every car of a kind
  /// shares its meshes. nullptr with `error` naming the file when it is missing or unreadable.
  static std::shared_ptr<const GltfModel> Load(const std::string& resourcePath, std::string* error);
  /// Reads a model from a file's bytes (`name` for messages; .glb when it starts with the binary magic).
  static std::shared_ptr<GltfModel> FromBytes(const std::string& name, const std::vector<unsigned char>& bytes,
                                              std::string* error);

  /// Whether some part belongs to the node of that name.
  bool HasNode(const std::string& node) const;
};

}  // namespace engine
