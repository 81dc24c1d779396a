#include "game/track/track_mesh.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

int MeshData::AddVertex(Vector3 p, Vector3 n, Vector2 t, Color c) {
  vertices.push_back(p);
  normals.push_back(n);
  uv.push_back(t);
  colors.push_back(c);
  return static_cast<int>(vertices.size()) - 1;
}

void MeshData::AddQuad(int i00, int i01, int i11, int i10) {
  triangles.insert(triangles.end(), {i00, i01, i10, i10, i01, i11});
}

float EdgeBandWidth(float width) { return std::clamp(width * 0.06f, 0.25f, 0.6f); }

namespace {

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color Tint(Color c, Color to, float t) { return Color::Lerp(c, to, t); }

// One cross-section point of a strip: its lateral position (metres right of centre) and height above the surface,
// the normal there (in the frame's right/up terms), texture coordinate across and colour.
struct ProfilePoint {
  float side, lift;
  float nRight, nUp;
  float u;
  Color color;
};

// Sweeps a profile along the segment's frames: quads between consecutive sections and consecutive profile points.
void Sweep(MeshData& mesh, const std::vector<RoadFrame>& frames, const std::vector<ProfilePoint>& profile,
           float vPerMetre, bool uAlong = false) {
  if (frames.size() < 2 || profile.size() < 2) return;
  const int cols = static_cast<int>(profile.size());
  const int base = static_cast<int>(mesh.vertices.size());
  for (const RoadFrame& f : frames) {
    float v = f.distance * vPerMetre;
    for (const ProfilePoint& p : profile) {
      Vector3 n = (f.right * p.nRight + f.up * p.nUp).normalized();
      Vector2 t = uAlong ? Vector2{v, p.u} : Vector2{p.u, v};
      mesh.AddVertex(f.At(p.side, p.lift), n, t, p.color);
    }
  }
  for (int i = 0; i + 1 < static_cast<int>(frames.size()); ++i)
    for (int j = 0; j + 1 < cols; ++j) {
      int a = base + i * cols + j;
      mesh.AddQuad(a, a + cols, a + cols + 1, a + 1);
    }
}

// Closes the slab at one end: the cross-section of road and slab, facing along `outward`.
void Cap(MeshData& mesh, const RoadFrame& f, float half, float depth, Color top, Color bottom, bool facingBack) {
  Vector3 n = facingBack ? -f.forward : f.forward;
  int tl = mesh.AddVertex(f.At(-half, 0), n, {0, 1}, top);
  int tr = mesh.AddVertex(f.At(half, 0), n, {1, 1}, top);
  int br = mesh.AddVertex(f.At(half, -depth), n, {1, 0}, bottom);
  int bl = mesh.AddVertex(f.At(-half, -depth), n, {0, 0}, bottom);
  // Seen from behind (facing back) the corners run tl → tr → br → bl clockwise.
  if (facingBack) mesh.triangles.insert(mesh.triangles.end(), {tl, tr, br, tl, br, bl});
  else mesh.triangles.insert(mesh.triangles.end(), {tl, br, tr, tl, bl, br});
}

// A rail on the outer part of the band at `sign` (+1 right, −1 left), inner face towards the road. The barrier
// picture runs along it: across the picture (u) is the height from the road up, on both the inner and the outer
// face; the narrow top takes the picture's plain top edge.
void AddRail(MeshData& rails, const std::vector<RoadFrame>& frames, float half, const RibbonStyle& style, float sign,
             float vPerMetre) {
  const float outer = half * sign, innerEdge = (half - style.railThickness) * sign;
  const float h = style.railHeight;
  const Color body = style.rail, dark = Shade(style.rail, 0.7f);
  constexpr float kTopEdge = 0.97f;
  // Profile from the road surface up the inner face, across the top and down the outside; written so that the
  // faces look inwards, up and outwards (the profile direction flips with the side).
  std::vector<ProfilePoint> face = {{innerEdge, 0, -sign, 0, 0, dark}, {innerEdge, h, -sign, 0, 1, body}};
  std::vector<ProfilePoint> cap = {{innerEdge, h, 0, 1, kTopEdge, body}, {outer, h, 0, 1, kTopEdge, body}};
  std::vector<ProfilePoint> back = {{outer, h, sign, 0, 1, body}, {outer, 0, sign, 0, 0, dark}};
  if (sign < 0) {
    std::reverse(face.begin(), face.end());
    std::reverse(cap.begin(), cap.end());
    std::reverse(back.begin(), back.end());
  }
  Sweep(rails, frames, face, vPerMetre);
  Sweep(rails, frames, cap, vPerMetre);
  Sweep(rails, frames, back, vPerMetre);
}

void AppendCollider(SegmentMeshes& out, const MeshData& m) {
  int base = static_cast<int>(out.colliderVertices.size());
  out.colliderVertices.insert(out.colliderVertices.end(), m.vertices.begin(), m.vertices.end());
  for (int i : m.triangles) out.colliderTriangles.push_back(base + i);
}

}  // namespace

SegmentMeshes BuildSegmentMeshes(const PlacedSegment& seg, const RibbonStyle& style, bool capStart, bool capEnd) {
  SegmentMeshes out;
  if (seg.def.type == SegmentType::Gap) return out;

  const int pieces = seg.Pieces();
  std::vector<RoadFrame> frames;
  frames.reserve(static_cast<size_t>(pieces) + 1);
  for (int i = 0; i <= pieces; ++i) frames.push_back(seg.Frame(static_cast<float>(i) / pieces));

  const float half = seg.width * 0.5f;
  const float band = EdgeBandWidth(seg.width);
  const float inner = half - band;
  const float vPerMetre = 1.0f / style.textureLength;
  const Color white = Color::white();

  // Asphalt between the two bands, a picture repeat every textureLength metres each way.
  out.road.colors.reserve(frames.size() * 2);
  Sweep(out.road, frames,
        {{-inner, 0, 0, 1, 0, white}, {inner, 0, 0, 1, 2 * inner * vPerMetre, white}}, vPerMetre);

  // The bands: kerbs on curves (blocks along the road), white stripes elsewhere.
  MeshData& bands = seg.kerbs ? out.kerbs : out.stripes;
  const float bandV = seg.kerbs ? 1.0f / 4.0f : vPerMetre;  // kerb picture: four blocks per 4 m
  Sweep(bands, frames, {{-half, 0, 0, 1, 0, white}, {-inner, 0, 0, 1, 1, white}}, bandV, seg.kerbs);
  Sweep(bands, frames, {{inner, 0, 0, 1, 0, white}, {half, 0, 0, 1, 1, white}}, bandV, seg.kerbs);

  // The slab: walls down from both edges (a light lip at the top), and the underside.
  const float depth = style.slabDepth;
  const float lip = std::min(0.28f, depth * 0.25f);
  const Color top = style.slab, lipColor = Tint(style.slab, white, 0.45f), low = Shade(style.slab, 0.55f);
  Sweep(out.slab, frames,
        {{half, 0, 1, 0, 0, lipColor}, {half, -lip, 1, 0, 0, lipColor}}, vPerMetre);
  Sweep(out.slab, frames,
        {{half, -lip, 1, 0, 0, top}, {half, -depth, 1, 0, 1, low}}, vPerMetre);
  Sweep(out.slab, frames,
        {{half, -depth, 0, -1, 0, low}, {-half, -depth, 0, -1, 1, low}}, vPerMetre);
  Sweep(out.slab, frames,
        {{-half, -depth, -1, 0, 0, low}, {-half, -lip, -1, 0, 1, top}}, vPerMetre);
  Sweep(out.slab, frames,
        {{-half, -lip, -1, 0, 0, lipColor}, {-half, 0, -1, 0, 0, lipColor}}, vPerMetre);
  if (capStart) Cap(out.slab, frames.front(), half, depth, top, low, true);
  if (capEnd) Cap(out.slab, frames.back(), half, depth, top, low, false);

  if (seg.rails == Rails::Right || seg.rails == Rails::Both) AddRail(out.rails, frames, half, style, 1.0f, vPerMetre);
  if (seg.rails == Rails::Left || seg.rails == Rails::Both) AddRail(out.rails, frames, half, style, -1.0f, vPerMetre);

  for (const MeshData* m : {&out.road, &out.stripes, &out.kerbs, &out.slab, &out.rails}) AppendCollider(out, *m);
  return out;
}

}  // namespace game
