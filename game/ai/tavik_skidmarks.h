// Vaulter — TavikSkidmarks: every tyre mark of the scene, as one mesh in world space.
//
// Wheels add one section per physics step while they slip (AddSkidMark), each continuing the previous section of
// its own trail; two chained sections make one quad of the strip, black with the slip's intensity as its alpha.
// The sections live in a ring of `maxMarks`: the oldest are overwritten, and a quad disappears as soon as either of
// its sections is gone. The mesh is rebuilt once, at the end of a frame in which sections arrived (and only where
// something draws it: headless runs keep the ring alone).
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh.h"

namespace game {

struct markSection {
  engine::Vector3 pos;
  engine::Vector3 normal;
  engine::Vector4 tangent;
  engine::Vector3 posl, posr;  // the strip's left and right edge
  float intensity = 0;
  int lastIndex = -1;          // the section this one continues; −1 starts a trail
};

class TavikSkidmarks : public engine::Component {
 public:
  int maxMarks = 1024;
  float markWidth = 0.275f;
  float groundOffset = 0.02f;
  /// Sections added since the start; the next one goes to slot numMarks mod maxMarks.
  int numMarks = 0;
  bool updated = false;

  /// Adds a section at `pos` on ground facing `normal`, continuing section `lastIndex` (−1: a new trail). Returns
  /// its index, to pass as lastIndex next time; −1 when refused (negative intensity).
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, int lastIndex);
  /// The section stored for index i.
  const markSection& Section(int i) const { return marks_[static_cast<size_t>(i % maxMarks)]; }
  /// Rebuilds the mesh when sections arrived since the last rebuild; returns whether it did.
  bool RebuildIfUpdated();
  const engine::MeshPtr& mesh() const { return mesh_; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  std::vector<markSection> marks_;
  engine::MeshPtr mesh_;
};

}  // namespace game
