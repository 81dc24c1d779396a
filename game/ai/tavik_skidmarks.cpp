#include "game/ai/tavik_skidmarks.h"

#include <algorithm>

#include "engine/render/mesh_filter.h"
#include "engine/render/render_world.h"

namespace game {

using engine::Vector3;

REFLECT(TavikSkidmarks, maxMarks, markWidth, groundOffset);

void TavikSkidmarks::Awake() {
  maxMarks = std::max(1, maxMarks);
  marks_.assign(static_cast<size_t>(maxMarks), markSection{});
  auto* filter = GetComponent<engine::MeshFilter>();
  if (!filter) filter = gameObject().AddComponent<engine::MeshFilter>();
  mesh_ = std::make_shared<engine::Mesh>("Skidmarks");
  mesh_->dynamic = true;
  filter->SetMesh(mesh_);
}

void TavikSkidmarks::Start() {
  // The sections are in world coordinates.
  if (transform().position().sqrMagnitude() > 0) transform().position(Vector3::zero());
  transform().rotation(engine::Quaternion::identity());
}

int TavikSkidmarks::AddSkidMark(Vector3 pos, Vector3 normal, float intensity, int lastIndex) {
  intensity = std::min(intensity, 1.0f);
  if (intensity < 0) return -1;
  markSection& c = marks_[static_cast<size_t>(numMarks % maxMarks)];
  c.pos = pos + normal * groundOffset;
  c.normal = normal;
  c.intensity = intensity;
  c.lastIndex = lastIndex;
  if (lastIndex != -1) {
    markSection& l = marks_[static_cast<size_t>(lastIndex % maxMarks)];
    const Vector3 x = Vector3::Cross(c.pos - l.pos, normal).normalized();
    c.posl = c.pos + x * markWidth * 0.5f;
    c.posr = c.pos - x * markWidth * 0.5f;
    c.tangent = {x.x, x.y, x.z, 1};
    // The first quad of a trail has no length: its first section takes the second's edges.
    if (l.lastIndex == -1) {
      l.tangent = c.tangent;
      l.posl = c.posl;
      l.posr = c.posr;
    }
  }
  updated = true;
  return numMarks++;
}

bool TavikSkidmarks::RebuildIfUpdated() {
  if (!updated || !mesh_) return false;
  updated = false;
  auto s = mesh_->BeginEdit();
  s.vertices.clear();
  s.normals.clear();
  s.uv.clear();
  s.colors.clear();
  s.triangles.clear();
  int b = 0;
  for (const markSection& c : marks_) {
    // Only sections whose predecessor is still in the ring make a quad.
    if (c.lastIndex == -1 || c.lastIndex <= numMarks - maxMarks) continue;
    const markSection& l = marks_[static_cast<size_t>(c.lastIndex % maxMarks)];
    s.vertices.insert(s.vertices.end(), {l.posl, l.posr, c.posl, c.posr});
    s.normals.insert(s.normals.end(), {l.normal, l.normal, c.normal, c.normal});
    const engine::Color lc{0, 0, 0, l.intensity}, cc{0, 0, 0, c.intensity};
    s.colors.insert(s.colors.end(), {lc, lc, cc, cc});
    s.uv.insert(s.uv.end(), {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    const int v = 4 * b;
    s.triangles.insert(s.triangles.end(), {v, v + 2, v + 1, v + 2, v + 3, v + 1});
    ++b;
  }
  mesh_->EndEdit();
  return true;
}

void TavikSkidmarks::LateUpdate() {
  // Headless nothing draws the marks: the sections keep arriving and ageing in the ring, and the mesh is built the
  // first frame something draws it.
  const engine::RenderWorld* world = engine::RenderWorld::Find();
  if (world && world->drawn) RebuildIfUpdated();
}

}  // namespace game
