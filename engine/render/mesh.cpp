/*
 * Holds mesh data and generates the built-in shapes. The setters, Clear and EndEdit finish with
 * Touch, which marks the mesh as changed; bounds follow the vertices and are recomputed when those
 * are set or an edit ends. The generators fill a Builder, which fixes the winding and moves its
 * arrays into a new mesh. Primitive caches the generated shapes by name, and Validate checks that
 * indices and stream sizes agree.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

// Atomic, so meshes constructed on different threads still get different numbers.
std::atomic<uint64_t> g_nextMeshUid{1};

/// Collects vertices and triangles; every triangle is turned to face the side its vertex normals point to, so the
/// generators below only have to get the positions right.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> t;
  std::vector<int> idx;

  // Returns the new vertex's index. The three arrays grow together, which keeps position, normal
  // and texture coordinate aligned.
  int Vertex(Vector3 p, Vector3 normal, Vector2 uv) {
    v.push_back(p);
    n.push_back(normal.normalized());
    t.push_back(uv);
    return static_cast<int>(v.size()) - 1;
  }
  void Tri(int a, int b, int c) {
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    // The cross product is twice the triangle's area, so this drops triangles whose doubled area
    // is below 1e-7. Their direction would be too unreliable for the facing test.
    if (face.sqrMagnitude() < 1e-14f) return;  // degenerate (a pole of a sphere)
    // A negative dot product means the winding faces away from the summed vertex normals; swapping
    // two corners turns it round.
    if (Vector3::Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
    idx.insert(idx.end(), {a, b, c});
  }
  // The corners must run round the outline, because the quad is split along the diagonal from a to
  // c.
  void Quad(int a, int b, int c, int d) {
    Tri(a, b, c);
    Tri(a, c, d);
  }
  /// A flat face: corners centre ± u ± v, normal `normal`.
  void Face(Vector3 center, Vector3 u, Vector3 w, Vector3 normal) {
    // `u` and `w` are half edges: the face measures twice their length each way, and the texture
    // covers it once.
    int a = Vertex(center - u - w, normal, {0, 0});
    int b = Vertex(center + u - w, normal, {1, 0});
    int c = Vertex(center + u + w, normal, {1, 1});
    int d = Vertex(center - u + w, normal, {0, 1});
    Quad(a, b, c, d);
  }
  // The arrays are moved out, so a Builder serves for one mesh.
  std::shared_ptr<Mesh> Finish(const std::string& name) {
    auto m = std::make_shared<Mesh>(name);
    m->vertices(std::move(v));
    m->normals(std::move(n));
    m->uv(std::move(t));
    m->triangles(std::move(idx));
    return m;
  }
};

/// Latitude-longitude rings between two poles; `yOffset(ring)` lifts the ring (capsules split the sphere at the
/// equator and move the halves apart).
void SphereRings(Builder& b, int lon, int lat, float r, const std::function<float(int)>& yOffset,
                 const std::function<float(int)>& ringLatitude) {
  std::vector<int> prev, cur;
  int ringCount = lat + 1;
  for (int i = 0; i < ringCount; ++i) {
    float phi = ringLatitude(i);  // radians from the north pole
    float y = std::cos(phi), s = std::sin(phi);
    cur.clear();
    // Runs to `lon` inclusive: the last vertex repeats the first position but has texture u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int j = 0; j <= lon; ++j) {
      float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(lon);
      // The unit direction also serves as the normal. The ring's lift is added to the position
      // alone, so capsule halves keep their round shading.
      Vector3 dir{s * std::cos(theta), y, s * std::sin(theta)};
      Vector3 p = dir * r + Vector3{0, yOffset(i), 0};
      cur.push_back(b.Vertex(p, dir, {static_cast<float>(j) / lon, 1.0f - static_cast<float>(i) / (ringCount - 1)}));
    }
    // Joins this ring to the one before. At a pole one ring shrinks to a point, so one triangle of
    // each quad has no area and Tri drops it.
    if (!prev.empty())
      for (int j = 0; j < lon; ++j) b.Quad(prev[j], prev[j + 1], cur[j + 1], cur[j]);
    prev = cur;
  }
}

}  // namespace

Mesh::Mesh() : uid_(g_nextMeshUid++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), uid_(g_nextMeshUid++) {}

// Bounds depend on positions alone, so this is the one stream setter that recomputes them.
void Mesh::vertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Touch();
}
// This setter and the three below accept lengths that do not match the vertices, so streams can be
// replaced one after another; Validate reports a mismatch that remains.
void Mesh::normals(std::vector<Vector3> n) { normals_ = std::move(n); Touch(); }
void Mesh::uv(std::vector<Vector2> t) { uv_ = std::move(t); Touch(); }
void Mesh::colors(std::vector<Color> c) { colors_ = std::move(c); Touch(); }
void Mesh::triangles(std::vector<int> t) { triangles_ = std::move(t); Touch(); }

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  // Bounds are reset by hand because the vertices are cleared directly, not through the setter.
  bounds_ = Bounds();
  Touch();
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> acc(vertices_.size(), Vector3::zero());
  const int n = vertexCount();
  // The bound ignores one or two leftover indices at the end of the list.
  for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    int a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    // Triangles with an index outside the vertex array are skipped, since they would read and
    // write out of range.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    // The cross product's length is twice the area: larger faces weigh more.
    Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    acc[a] += face;
    acc[b] += face;
    acc[c] += face;
  }
  // A vertex used by no triangle, or whose faces cancel out, has no direction to normalise and
  // gets the up vector.
  for (Vector3& v : acc) v = v.sqrMagnitude() > 1e-20f ? v.normalized() : Vector3::up();
  normals_ = std::move(acc);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  // Starting from the first vertex rather than zero keeps the origin out of the box when the mesh
  // lies away from it.
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const Vector3& p : vertices_) {
    mn = Vector3::Min(mn, p);
    mx = Vector3::Max(mx, p);
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

Mesh::Streams Mesh::BeginEdit() { return Streams{vertices_, normals_, uv_, colors_, triangles_}; }

// Closes an edit begun with BeginEdit. Changes made there bypass the setters, so bounds and the
// change mark are brought up to date here, once for the whole edit.
void Mesh::EndEdit() {
  RecalculateBounds();
  Touch();
}

// Returns an empty string for a consistent mesh, otherwise the first problem found.
std::string Mesh::Validate() const {
  const size_t n = vertices_.size();
  if (triangles_.size() % 3 != 0)
    return "the triangle list has " + std::to_string(triangles_.size()) + " indices, not a multiple of 3";
  for (size_t i = 0; i < triangles_.size(); ++i) {
    int k = triangles_[i];
    // The sign is tested first, because a negative index cast to size_t would turn into a huge
    // number.
    if (k < 0 || static_cast<size_t>(k) >= n)
      return "triangle " + std::to_string(i / 3) + " uses vertex " + std::to_string(k) + " of " + std::to_string(n);
  }
  // An empty stream is allowed and counts as absent; otherwise it needs one entry per vertex.
  auto sized = [n](size_t s) { return s == 0 || s == n; };
  if (!sized(normals_.size())) return std::to_string(normals_.size()) + " normals for " + std::to_string(n) + " vertices";
  if (!sized(uv_.size())) return std::to_string(uv_.size()) + " texture coordinates for " + std::to_string(n) + " vertices";
  if (!sized(colors_.size())) return std::to_string(colors_.size()) + " colours for " + std::to_string(n) + " vertices";
  return {};
}

// ---- Primitives ----------------------------------------------------------------------------------------------------

const std::vector<std::string>& Mesh::PrimitiveNames() {
  static const std::vector<std::string> names{"box", "cylinder", "sphere", "plane", "wedge", "quad", "capsule"};
  return names;
}

bool Mesh::IsPrimitiveName(const std::string& name) {
  for (const auto& n : PrimitiveNames())
    if (n == name) return true;
  return false;
}

std::shared_ptr<Mesh> Mesh::Primitive(const std::string& name) {
  // Callers asking for the same name share one mesh, so changing it changes it for all of them.
  // The cache's own reference keeps it alive.
  static std::map<std::string, std::shared_ptr<Mesh>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "box") m = CreateBox();
  else if (name == "cylinder") m = CreateCylinder();
  else if (name == "sphere") m = CreateSphere();
  else if (name == "plane") m = CreatePlane();
  else if (name == "wedge") m = CreateWedge();
  else if (name == "quad") m = CreateQuad();
  else if (name == "capsule") m = CreateCapsule();
  else return nullptr;
  // An unknown name has returned null above and is not cached.
  m->name = name;
  // Round primitives get coarser versions for distant draws; flat ones are as cheap as they get already.
  if (name == "cylinder") m->lods = {CreateCylinder(12), CreateCylinder(8), CreateCylinder(6)};
  else if (name == "sphere") m->lods = {CreateSphere(12, 8), CreateSphere(8, 6), CreateSphere(6, 4)};
  else if (name == "capsule") m->lods = {CreateCapsule(12, 4), CreateCapsule(8, 2), CreateCapsule(6, 2)};
  for (auto& lod : m->lods) lod->name = name + " (coarse)";
  cache[name] = m;
  return m;
}

std::shared_ptr<Mesh> Mesh::CreateBox(Vector3 size) {
  Builder b;
  Vector3 h = size * 0.5f;
  // Each face has four vertices of its own, 24 in all, so normals are not shared across edges and
  // the edges look sharp. The signs of the half edges set the texture's direction; Tri takes care
  // of the winding.
  b.Face({h.x, 0, 0}, {0, 0, h.z}, {0, h.y, 0}, Vector3::right());
  b.Face({-h.x, 0, 0}, {0, 0, -h.z}, {0, h.y, 0}, Vector3::left());
  b.Face({0, h.y, 0}, {h.x, 0, 0}, {0, 0, h.z}, Vector3::up());
  b.Face({0, -h.y, 0}, {h.x, 0, 0}, {0, 0, -h.z}, Vector3::down());
  b.Face({0, 0, h.z}, {-h.x, 0, 0}, {0, h.y, 0}, Vector3::forward());
  b.Face({0, 0, -h.z}, {h.x, 0, 0}, {0, h.y, 0}, Vector3::back());
  return b.Finish("box");
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(int segments, float radius, float height) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  Builder b;
  float hy = height * 0.5f;
  // Side: one column of two vertices per segment edge, the seam doubled for the texture.
  std::vector<int> bottom, top;
  for (int j = 0; j <= segments; ++j) {
    float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
    Vector3 dir{std::cos(theta), 0, std::sin(theta)};
    float u = static_cast<float>(j) / static_cast<float>(segments);
    // Side normals are horizontal. The caps below repeat the rim positions with vertical normals,
    // which keeps the rim a hard edge.
    bottom.push_back(b.Vertex(dir * radius + Vector3{0, -hy, 0}, dir, {u, 0}));
    top.push_back(b.Vertex(dir * radius + Vector3{0, hy, 0}, dir, {u, 1}));
  }
  for (int j = 0; j < segments; ++j) b.Quad(bottom[j], bottom[j + 1], top[j + 1], top[j]);
  // Caps.
  for (int side = 0; side < 2; ++side) {
    float y = side == 0 ? hy : -hy;
    Vector3 n = side == 0 ? Vector3::up() : Vector3::down();
    int c = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<int> ring;
    for (int j = 0; j <= segments; ++j) {
      float theta = 2.0f * Mathf::PI * static_cast<float>(j) / static_cast<float>(segments);
      float x = std::cos(theta), z = std::sin(theta);
      // Maps the unit circle into the texture square: x = -1 gives 0 and x = 1 gives 1, with the
      // cap's centre at 0.5.
      ring.push_back(b.Vertex({x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f}));
    }
    for (int j = 0; j < segments; ++j) b.Tri(c, ring[j], ring[j + 1]);
  }
  return b.Finish("cylinder");
}

std::shared_ptr<Mesh> Mesh::CreateSphere(int longitudes, int latitudes, float radius) {
  longitudes = std::max(longitudes, 3);
  // Two latitude steps are the least that work: north pole, equator, south pole.
  latitudes = std::max(latitudes, 2);
  Builder b;
  SphereRings(
      b, longitudes, latitudes, radius, [](int) { return 0.0f; },
      [latitudes](int i) { return Mathf::PI * static_cast<float>(i) / static_cast<float>(latitudes); });
  return b.Finish("sphere");
}

std::shared_ptr<Mesh> Mesh::CreatePlane(float size, int divisions) {
  divisions = std::max(divisions, 1);
  Builder b;
  float half = size * 0.5f;
  // One more vertex than cells in each direction, so 2 divisions give 3 x 3 vertices.
  for (int i = 0; i <= divisions; ++i)
    for (int j = 0; j <= divisions; ++j) {
      float u = static_cast<float>(j) / divisions, w = static_cast<float>(i) / divisions;
      b.Vertex({-half + u * size, 0, -half + w * size}, Vector3::up(), {u, w});
    }
  int row = divisions + 1;
  for (int i = 0; i < divisions; ++i)
    for (int j = 0; j < divisions; ++j) {
      // With 2 divisions a row holds 3 vertices, so the last cell (i = 1, j = 1) starts at 4 and
      // uses 4, 5, 8 and 7.
      int a = i * row + j;
      b.Quad(a, a + 1, a + row + 1, a + row);
    }
  return b.Finish("plane");
}

std::shared_ptr<Mesh> Mesh::CreateWedge() {
  Builder b;
  const float h = 0.5f;
  // Bottom and back are plain faces.
  b.Face({0, -h, 0}, {h, 0, 0}, {0, 0, h}, Vector3::down());
  // The back face stands at z = +0.5, under the high end of the slope.
  b.Face({0, 0, h}, {h, 0, 0}, {0, h, 0}, Vector3::forward());
  // The slope, from the bottom front edge up to the top back edge.
  Vector3 slopeN = Vector3{0, 1, -1}.normalized();
  int s0 = b.Vertex({-h, -h, -h}, slopeN, {0, 0});
  int s1 = b.Vertex({h, -h, -h}, slopeN, {1, 0});
  int s2 = b.Vertex({h, h, h}, slopeN, {1, 1});
  int s3 = b.Vertex({-h, h, h}, slopeN, {0, 1});
  b.Quad(s0, s1, s2, s3);
  // The two triangular sides.
  for (float x : {-h, h}) {
    // The sides are flat, so their three vertices share one outward normal.
    Vector3 n = x < 0 ? Vector3::left() : Vector3::right();
    int a = b.Vertex({x, -h, -h}, n, {0, 0});
    int c = b.Vertex({x, -h, h}, n, {1, 0});
    int d = b.Vertex({x, h, h}, n, {1, 1});
    b.Tri(a, c, d);
  }
  return b.Finish("wedge");
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
  Builder b;
  // Half edges of 0.5 make a 1 x 1 square in the xy plane, facing back along z.
  b.Face({0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, Vector3::back());
  return b.Finish("quad");
}

std::shared_ptr<Mesh> Mesh::CreateCapsule(int segments, int capRings, float radius, float height) {
  segments = std::max(segments, 3);
  capRings = std::max(capRings, 2);
  // `height` includes both caps: height 2 with radius 0.5 gives 0.5, so the tips lie at 0.5 + 0.5
  // = 1 above and below the centre. A height under twice the radius gives a plain sphere.
  float body = std::max(0.0f, height * 0.5f - radius);
  Builder b;
  // Rings 0..capRings run from the north pole to the equator (lifted by `body`), rings capRings+1..2*capRings+1
  // from the equator (lowered) to the south pole: the quads between the two equator rings are the straight body.
  int total = 2 * capRings + 1;
  SphereRings(
      b, segments, total, radius, [capRings, body](int i) { return i <= capRings ? body : -body; },
      [capRings](int i) {
        // The ring after the equator steps back by one, so the equator's angle is used twice. With
        // capRings = 4, rings 4 and 5 both get k = 4 (90 degrees), and the last ring, 9, gets k =
        // 8 (180 degrees).
        int k = i <= capRings ? i : i - 1;
        return Mathf::PI * 0.5f * static_cast<float>(k) / static_cast<float>(capRings);
      });
  return b.Finish("capsule");
}

}  // namespace engine
