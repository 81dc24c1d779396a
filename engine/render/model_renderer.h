// Vaulter render — shows a glTF model (or one node of it) on an object.
//
// In a scene: { "type": "ModelRenderer", "model": "Cars/Models/Car1", "node": "Body", "castShadows": true }
// When it wakes it adds one child per part of the model (or of the named node): a MeshFilter with the part's mesh
// and a MeshRenderer with its own copy of the part's material, so a script can recolour one car's "Paint" without
// touching the others. The children are named "model:" + the material's name; a clone of the object keeps the ones
// it copied instead of adding a second set. A missing file or node is logged, naming both, and shows nothing.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace engine {

class ModelRenderer : public Component {
 public:
  /// Resource path of the model without extension (assets/<model>.glb, else .gltf).
  std::string model;
  /// Node of the model to show; empty shows every node.
  std::string node;
  bool castShadows = true;

  void Awake() override;
  /// Adds the part children now (Awake does it); does nothing when they are there already. Returns the number
  /// of parts shown.
  int Build();

  static constexpr const char* kPartPrefix = "model:";
};

}  // namespace engine
