// Vaulter render — the mesh an object shows (drawn by the MeshRenderer on the same object).
//
// In a scene: { "type": "MeshFilter", "mesh": "box" } — one of Mesh::PrimitiveNames(); an unknown name fails the load
// with the file and the path. In code: SetMesh(mesh) with a mesh built from triangle lists (track pieces, car bodies).
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  /// Name of a stock primitive; ignored while a mesh set from code is present.
  std::string mesh;

  /// The mesh drawn: the one set from code, else the primitive named by `mesh`, else nullptr.
  const MeshPtr& sharedMesh() const;
  /// Shows a mesh built in code (nullptr goes back to the primitive named by `mesh`).
  void SetMesh(MeshPtr m);
  /// True while a mesh set from code is shown.
  bool hasCodeMesh() const { return static_cast<bool>(codeMesh_); }

 private:
  MeshPtr codeMesh_;
  mutable std::string resolvedName_;
  mutable MeshPtr primitive_;
};

}  // namespace engine
