#include "game/track/start_gantry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_filter.h"
#include "game/track/chequer_banner.h"
#include "game/track/facet_mesh.h"

namespace game {

REFLECT(StartGantry, width, height, frame, lights);

namespace {

using engine::Color;
using engine::Vector3;

const Color kNavy = kGantryNavy;
const Color kOrange = kGantryOrange;
const Color kGold{1.0f, 0.76f, 0.2f, 1};
const Color kBlack = kGantryBlack;
const Color kLamp{0.3f, 1.0f, 0.45f, 1};

// A box from `lo` to `hi` in one colour (its bottom left out: nobody sees it).
void Box(MeshData& m, Vector3 lo, Vector3 hi, Color color) {
  const Vector3 c{(lo.x + hi.x) / 2, lo.y, (lo.z + hi.z) / 2};
  const auto ring = Rectangle(c, hi.x - lo.x, hi.z - lo.z);
  AddBandedWalls(m, ring, hi.y - lo.y, 1, {{0, color}});
  AddCap(m, ring, hi.y, 1, color);
}

}  // namespace

void StartGantry::Awake() { Build(); }

void StartGantry::Build() {
  MeshData body, glow;
  const float half = width * 0.5f, leg = 0.8f, beamLow = height - 1.7f, depth = 0.9f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (half + leg * 0.5f);
    // A plinth, and a tower banded navy and orange up to the beam.
    Box(body, {x - 0.8f, 0, -0.8f}, {x + 0.8f, 0.5f, 0.8f}, kNavy);
    const auto ring = Rectangle({x, 0.5f, 0}, leg, leg);
    AddBandedWalls(body, ring, height - 0.5f, 1,
                   {{0, kNavy}, {1.0f, kOrange}, {1.6f, kNavy}, {beamLow - 1.4f, kOrange}, {beamLow - 0.9f, kNavy}});
    AddCap(body, ring, height, 1, kGold);
  }
  // The beam: orange trim above and below two rows of chequer on both faces, navy on top and underneath.
  const float y0 = beamLow, zf = -depth * 0.5f, zb = depth * 0.5f;
  AddChequerBeam(body, -half, half, beamLow, height, depth);
  // Start lights hang under the beam in dark housings, lit on the side the cars come from and the side they leave.
  constexpr int kLights = 5;
  const float spacing = std::min(1.3f, width / (kLights + 2));
  for (int i = 0; i < kLights; ++i) {
    const float x = (static_cast<float>(i) - (kLights - 1) * 0.5f) * spacing;
    Box(body, {x - 0.4f, y0 - 0.75f, zf + 0.15f}, {x + 0.4f, y0, zb - 0.15f}, kBlack);
    for (float z : {zf + 0.13f, zb - 0.13f}) {
      const Vector3 out{0, 0, z < 0 ? -1.0f : 1.0f};
      AddFacetQuad(glow, {x - 0.25f, y0 - 0.62f, z}, {x + 0.25f, y0 - 0.62f, z}, {x + 0.25f, y0 - 0.13f, z},
                   {x - 0.25f, y0 - 0.13f, z}, kLamp, out);
    }
  }
  if (engine::Transform* t = frame.get())
    if (auto* filter = t->gameObject().GetComponent<engine::MeshFilter>()) filter->SetMesh(MakeMesh(std::move(body), "StartGantry"));
  if (engine::Transform* t = lights.get())
    if (auto* filter = t->gameObject().GetComponent<engine::MeshFilter>())
      filter->SetMesh(MakeMesh(std::move(glow), "StartGantryLights"));
}

}  // namespace game
