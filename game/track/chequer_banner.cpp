/*
 * Builds a box-shaped beam with chequered front and back faces, either appended to a larger mesh
 * or, through ChequerBanner, centred on its own object.
 */
#include "game/track/chequer_banner.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_filter.h"
#include "game/track/facet_mesh.h"

namespace game {

REFLECT(ChequerBanner, width, height, depth);

using engine::Color;
using engine::Vector3;

// Expects x0 < x1, y0 < y1 and a positive depth: the outward normals are chosen by comparing with
// x1 and by the sign of z.
void AddChequerBeam(MeshData& m, float x0, float x1, float y0, float y1, float depth) {
  const Color navy = kGantryNavy, orange = kGantryOrange, black = kGantryBlack;
  const Color white{0.96f, 0.96f, 0.97f, 1};
  const float zf = -depth * 0.5f, zb = depth * 0.5f;
  AddFacetQuad(m, {x0, y1, zf}, {x1, y1, zf}, {x1, y1, zb}, {x0, y1, zb}, navy, Vector3::up());
  AddFacetQuad(m, {x0, y0, zf}, {x1, y0, zf}, {x1, y0, zb}, {x0, y0, zb}, navy, Vector3{0, -1, 0});
  for (float x : {x0, x1})
    AddFacetQuad(m, {x, y0, zf}, {x, y1, zf}, {x, y1, zb}, {x, y0, zb}, orange, Vector3{x < x1 ? -1.0f : 1.0f, 0, 0});
  const float trim = (y1 - y0) * 0.18f, row = (y1 - y0 - 2 * trim) * 0.5f;
  // Squares are about 1.2 times as wide as tall. A beam 10 by 1 has rows of 0.32, so 26 squares of
  // about 0.385 fill the width exactly.
  const int squares = std::max(4, static_cast<int>(std::round((x1 - x0) / (row * 1.2f))));
  const float step = (x1 - x0) / static_cast<float>(squares);
  for (float z : {zf, zb}) {
    const Vector3 out{0, 0, z < 0 ? -1.0f : 1.0f};
    AddFacetQuad(m, {x0, y0, z}, {x1, y0, z}, {x1, y0 + trim, z}, {x0, y0 + trim, z}, orange, out);
    AddFacetQuad(m, {x0, y1 - trim, z}, {x1, y1 - trim, z}, {x1, y1, z}, {x0, y1, z}, orange, out);
    for (int r = 0; r < 2; ++r)
      for (int i = 0; i < squares; ++i) {
        const float a = x0 + step * static_cast<float>(i), b = a + step;
        const float lo = y0 + trim + row * static_cast<float>(r), hi = lo + row;
        // Adding the row index shifts the second row by one square, which makes the chequer.
        AddFacetQuad(m, {a, lo, z}, {b, lo, z}, {b, hi, z}, {a, hi, z}, (i + r) % 2 ? black : white, out);
      }
  }
}

void ChequerBanner::Awake() { Build(); }

void ChequerBanner::Build() {
  MeshData m;
  AddChequerBeam(m, -width * 0.5f, width * 0.5f, -height * 0.5f, height * 0.5f, depth);
  // Without a MeshFilter on the object the built mesh is simply dropped.
  if (auto* filter = GetComponent<engine::MeshFilter>()) filter->SetMesh(MakeMesh(std::move(m), "ChequerBanner"));
}

}  // namespace game
