/*
 * Generates an arch from three boxes in one mesh, then fits a box collider and an optional bar to
 * the opening between the legs. Awake calls Build, which derives the lot from the same width,
 * height and thickness, so the visible arch and its collider stay in step. The origin lies at
 * ground level in the middle of the opening. A missing filter, collider or bar is skipped without
 * affecting the others.
 */
#include "game/track/gate_arch.h"

#include "engine/physics/collider.h"
#include "engine/render/mesh_filter.h"

namespace game {

REFLECT(GateArch, width, height, thickness, depth, triggerDepth, inner);

namespace {

using engine::Vector2;
using engine::Vector3;

/// Adds an axis-aligned box with outward faces; texture coordinates run one unit per metre (a checker tiles).
void AddBox(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<Vector2>& uv, std::vector<int>& tri,
            Vector3 center, Vector3 size) {
  const Vector3 h = size * 0.5f;
  struct Face {
    Vector3 normal, u, w;  // u and w span the face; u × w points along the normal in the left-handed world
  };
  const Face faces[6] = {
      {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
  };
  for (const Face& f : faces) {
    const Vector3 c = center + Vector3::Scale(f.normal, h);
    // Scaling by the half size keeps the one axis each direction points along, sign included, so
    // du and dw reach from the face's middle to its edges.
    const Vector3 du = Vector3::Scale(f.u, h), dw = Vector3::Scale(f.w, h);
    const float su = (du * 2.0f).magnitude(), sw = (dw * 2.0f).magnitude();
    // Indices start after the vertices already present, which lets several boxes share the same
    // arrays.
    const int base = static_cast<int>(v.size());
    const Vector3 corners[4] = {c - du - dw, c - du + dw, c + du + dw, c + du - dw};
    const Vector2 t[4] = {{0, 0}, {0, sw}, {su, sw}, {su, 0}};
    for (int i = 0; i < 4; ++i) {
      v.push_back(corners[i]);
      n.push_back(f.normal);
      uv.push_back(t[i]);
    }
    // Front faces wind clockwise seen from outside.
    const bool flip = Vector3::Dot(Vector3::Cross(corners[1] - corners[0], corners[2] - corners[0]), f.normal) < 0;
    // Both orders describe the same two triangles, wound opposite ways; flip picks the one that
    // faces along the normal.
    const int a[6] = {0, 1, 2, 0, 2, 3};
    const int b[6] = {0, 2, 1, 0, 3, 2};
    for (int i = 0; i < 6; ++i) tri.push_back(base + (flip ? b[i] : a[i]));
  }
}

}  // namespace

void GateArch::Awake() { Build(); }

void GateArch::Build() {
  auto mesh = std::make_shared<engine::Mesh>("GateArch");
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int> tri;
  // Puts the legs' outer sides flush with the full width: 14 wide and 0.7 thick gives 7 - 0.35 =
  // 6.65.
  const float legX = width * 0.5f - thickness * 0.5f;
  AddBox(v, n, uv, tri, {-legX, height * 0.5f, 0}, {thickness, height, depth});
  AddBox(v, n, uv, tri, {legX, height * 0.5f, 0}, {thickness, height, depth});
  // The legs run to full height and overlap the beam's ends. Making the beam a tenth deeper keeps
  // their front and back faces from coinciding and flickering; at depth 0.8 it stands out 0.04 on
  // either side.
  AddBox(v, n, uv, tri, {0, height - thickness * 0.5f, 0}, {width, thickness, depth * 1.1f});
  mesh->vertices(std::move(v));
  mesh->normals(std::move(n));
  mesh->uv(std::move(uv));
  mesh->triangles(std::move(tri));
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(mesh);

  // With the default sizes this is 14 - 1.4 = 12.6, and the trigger reaches from the ground to the
  // beam's underside at 5.8.
  const float opening = width - 2 * thickness;
  if (auto* box = GetComponent<engine::BoxCollider>()) {
    box->center = {0, (height - thickness) * 0.5f, 0};
    box->size = {opening, height - thickness, triggerDepth};
  }
  if (engine::Transform* bar = inner.get()) {
    Vector3 s = bar->localScale();
    bar->localScale({opening, s.y, s.z});
    Vector3 p = bar->localPosition();
    // Hangs the bar 0.05 below the beam, taking its y scale as its height: a scale of 0.2 puts its
    // centre at 5.8 - 0.1 - 0.05 = 5.65.
    bar->localPosition({0, height - thickness - s.y * 0.5f - 0.05f, p.z});
  }
}

}  // namespace game
