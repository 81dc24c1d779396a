// Vaulter render — draws the MeshFilter's mesh of its object with a material.
//
// In a scene the material is written inline on the renderer:
//   { "type": "MeshRenderer", "materialName": "Paint", "color": "#ff8a1f", "texture": "UI/Sprites/road/asphalt", "textureScale": [4, 1],
//     "emission": [0,0,0,1], "vertexColors": false, "transparent": false, "castShadows": true,
//     "receiveShadows": true, "unlit": false, "doubleSided": false }
// In code, several renderers can share one material: renderer->sharedMaterial = std::make_shared<Material>(...).
// Disabling the renderer (enabled(false)) hides the object without touching anything else.
#pragma once

#include <memory>

#include "engine/core/object.h"
#include "engine/render/geometry.h"
#include "engine/render/material.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
 public:
  /// This renderer's own material (the inline fields of the scene file).
  Material material;
  /// When set, drawn with this shared material instead of `material`.
  MaterialPtr sharedMaterial;

  /// The material in use: the shared one when set, otherwise the renderer's own.
  const Material& activeMaterial() const { return sharedMaterial ? *sharedMaterial : material; }
  /// The mesh's bounds in world space; empty bounds at the object's position when there is no mesh.
  Bounds bounds() const;
  /// The MeshFilter on the same object (looked up once and kept while it lives).
  MeshFilter* filter() const;

  void Awake() override;

 private:
  mutable Ref<MeshFilter> filter_;
};

}  // namespace engine
