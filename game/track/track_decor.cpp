/*
 * Turns a level's look settings and prop definitions into visible geometry. BuildTrackScenery
 * walks the road at fixed spacings and BuildProp places single props; both describe pieces through
 * a Placer, which positions each stock mesh in a local frame and hands it to a SceneryBatch. The
 * batch copies the transformed vertices into parts keyed by look and ground square, and Build
 * turns each filled part into one object. Everything meant for the batch therefore has to be added
 * before Build, which empties the parts. Cones, crates and ramps bypass the batch and become
 * objects with colliders.
 */
#include "game/track/track_decor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/explosion_controller.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Loose props fly off the track when hit; they are not the player falling, so the catch zones let them go as
// they let the wreck's parts go.
constexpr int kLooseLayer = ExplosionController::kDebrisLayer;

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Drops the road's pitch and roll, so whatever is placed with it stands plumb on a slope or bank.
Quaternion Level(float heading) { return Quaternion::Euler(0, heading, 0); }

// True when a column dropping straight down from `top` (radius r) would pass through road further down, such as
// the lower turns of a spiral: no pillar goes there.
bool ColumnHitsRoad(const std::vector<RoadFrame>& samples, Vector3 top, float r) {
  for (const RoadFrame& f : samples) {
    // The 3 m margin skips the road the column itself holds up, since `top` already lies below
    // that road's surface, along with its close neighbours.
    if (f.air || f.position.y > top.y - 3.0f) continue;
    float dx = f.position.x - top.x, dz = f.position.z - top.z;
    // Half the road, the column's radius and 1 m to spare: a road 10 m wide and r = 2 keep the
    // column's axis at least 8 m from the sampled centre line.
    float reach = f.width * 0.5f + r + 1.0f;
    if (dx * dx + dz * dz < reach * reach) return true;
  }
  return false;
}

// For a unit up vector, 0.93 allows about 21 degrees of tilt, from slope and bank together;
// steeper road and air frames get no pillars, lamps or flags.
bool Upright(const RoadFrame& f) { return !f.air && f.up.y > 0.93f; }

// The pieces of one kind of scenery, placed in the frame `at` (track space).
struct Placer {
  SceneryBatch& batch;
  Matrix4x4 at;
  void operator()(const char* mesh, Vector3 p, Quaternion r, Vector3 s, const MaterialPtr& m) const {
    // The piece's own transform applies first and `at` second, so a scale held in `at` stretches
    // the distances between pieces as well as the pieces.
    batch.Add(mesh, at * Matrix4x4::TRS(p, r, s), m);
  }
};

// The frame's origin is on the road surface. With width 10, slab depth 1 and haze 21 m below, d is
// 2.8 and h is 20, so the column runs from y = -1 to y = -21.
void Pillar(const Placer& put, float width, float slabDepth, float hazeBelow, const MaterialPtr& mat) {
  const float d = std::clamp(width * 0.28f, 1.2f, 3.0f);
  const float h = hazeBelow - slabDepth;
  // Also catches a negative height, where the road lies in or under the haze.
  if (h < 2) return;
  // The stock cylinder is 2 units tall, so its y scale is half the wanted height; lamp poles, flag
  // poles and cones follow the same rule.
  put("cylinder", {0, -slabDepth - h * 0.5f, 0}, {}, {d, h * 0.5f, d}, mat);
  // A wider head whose top face lies flush with the slab's underside.
  put("box", {0, -slabDepth - 0.3f, 0}, {}, {d * 1.5f, 0.6f, d * 1.5f}, mat);
}

// A lamp on the slab's side at `side` (+1 right, −1 left) of a road `width` wide, its arm reaching over the road.
void Lamp(const Placer& put, float width, float side, float slabDepth, const MaterialPtr& pole,
          const MaterialPtr& bulb) {
  // The pole stands 0.35 m outside the road's edge, so it can run down past the slab to its
  // underside without cutting the driving surface.
  const float edge = (width * 0.5f + 0.35f) * side;
  const float bottom = -slabDepth, top = 6.5f;
  put("cylinder", {edge, (bottom + top) * 0.5f, 0}, {}, {0.22f, (top - bottom) * 0.5f, 0.22f}, pole);
  // Multiplying by `side` turns the arm inwards on either edge. On a road 10 m wide the right pole
  // is at x = 5.35, the arm reaches to x = 3.5 and the bulb hangs at x = 3.65.
  put("box", {edge - 0.9f * side, top, 0}, {}, {1.9f, 0.16f, 0.22f}, pole);
  put("sphere", {edge - 1.7f * side, top - 0.25f, 0}, {}, {0.7f, 0.45f, 0.7f}, bulb);
}

void Flag(const Placer& put, float width, float side, float slabDepth, const MaterialPtr& pole,
          const MaterialPtr& cloth) {
  const float edge = (width * 0.5f + 0.25f) * side;
  const float bottom = -slabDepth, top = 4.2f;
  put("cylinder", {edge, (bottom + top) * 0.5f, 0}, {}, {0.12f, (top - bottom) * 0.5f, 0.12f}, pole);
  // The cloth spans z from 0.05 to 1.45, so it starts at the pole and streams along the frame's
  // forward axis on both sides of the road.
  put("box", {edge, top - 0.55f, 0.75f}, {}, {0.06f, 0.9f, 1.4f}, cloth);
}

// The frame of a place on the road, level (heading only), at the road's centre or offset.
Matrix4x4 LevelFrame(const RoadFrame& f, Vector3 offset = {}, float yaw = 0) {
  // `offset` is added in track axes and does not turn with the heading.
  return Matrix4x4::TRS(f.position + offset, Level(f.heading + yaw), {1, 1, 1});
}

}  // namespace

MaterialPtr SolidMaterial(Color color, Color emission, bool unlit) {
  // Each call makes a new material, but the batch compares materials by value, so equal ones still
  // end up in one mesh.
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  m->emission = emission;
  m->unlit = unlit;
  return m;
}

GameObject* MakePrimitive(Transform& parent, const std::string& name, const std::string& mesh, Vector3 position,
                          Quaternion rotation, Vector3 scale, const MaterialPtr& material) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetParent(&parent, false);
  g->transform().localPosition(position);
  g->transform().localRotation(rotation);
  g->transform().localScale(scale);
  g->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* r = g->AddComponent<engine::MeshRenderer>();
  r->sharedMaterial = material;
  return g;
}

// ---- the batch -----------------------------------------------------------------------------------------------------
void SceneryBatch::Add(const std::string& primitive, const Matrix4x4& toTrack, const MaterialPtr& material) {
  engine::MeshPtr mesh = engine::Mesh::Primitive(primitive);
  // An unknown mesh name or a missing material drops the piece silently, and it is not counted in
  // pieces_.
  if (!mesh || !material) return;
  // The piece's origin alone picks the ground square; a piece reaching over a border stays whole.
  Part& part = PartFor(toTrack.MultiplyPoint3x4({}), material);
  // Normals go through the inverse transpose, so that stretched boxes and columns stay lit right.
  const Matrix4x4 normals = toTrack.inverse().transpose();
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  const auto& uv = mesh->uv();
  // Taken before vertices are appended: if the part already holds 24, the new mesh's index 0
  // becomes 24.
  const int base = static_cast<int>(part.data.vertices.size());
  // Missing normals or texture coordinates get defaults, so the part's vertex arrays stay equally
  // long.
  for (size_t i = 0; i < v.size(); ++i)
    part.data.AddVertex(toTrack.MultiplyPoint3x4(v[i]),
                        i < n.size() ? normals.MultiplyVector(n[i]).normalized() : Vector3::up(),
                        i < uv.size() ? uv[i] : engine::Vector2{}, Color::white());
  for (int t : mesh->triangles()) part.data.triangles.push_back(base + t);
  ++pieces_;
}

SceneryBatch::Part& SceneryBatch::PartFor(Vector3 centre, const MaterialPtr& material) {
  // Floor, not a plain cast: with 160 m squares, x = -10 belongs to square -1, while truncation
  // would put it in square 0 together with x = 10.
  const int cx = static_cast<int>(std::floor(centre.x / chunk_)), cz = static_cast<int>(std::floor(centre.z / chunk_));
  const engine::Material& m = *material;
  Look look{m.color.r, m.color.g, m.color.b, m.emission.r, m.emission.g, m.emission.b, m.color.a,
            m.unlit,     m.vertexLit, m.vertexColors};
  // Creates the part on first use. References into a std::map stay valid when other parts are
  // inserted later.
  Part& part = parts_[{look, cx, cz}];
  // The first material with a given look serves the whole part; later equal ones are only
  // compared.
  if (!part.material) part.material = material;
  return part;
}

void SceneryBatch::Add(const MeshData& mesh, const MaterialPtr& material) {
  // The empty check must come before front() below.
  if (mesh.empty() || !material) return;
  Part& part = PartFor(mesh.vertices.front(), material);
  MeshData& to = part.data;
  // The arrays are appended as they come, so the mesh needs one normal, uv and colour per vertex;
  // a shorter array would shift the values of all vertices added to this part afterwards.
  const int base = static_cast<int>(to.vertices.size());
  to.vertices.insert(to.vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
  to.normals.insert(to.normals.end(), mesh.normals.begin(), mesh.normals.end());
  to.uv.insert(to.uv.end(), mesh.uv.begin(), mesh.uv.end());
  to.colors.insert(to.colors.end(), mesh.colors.begin(), mesh.colors.end());
  for (int t : mesh.triangles) to.triangles.push_back(base + t);
  ++pieces_;
}

void SceneryBatch::Add(const std::string& primitive, Vector3 position, Quaternion rotation, Vector3 scale,
                       const MaterialPtr& material) {
  Add(primitive, Matrix4x4::TRS(position, rotation, scale), material);
}

int SceneryBatch::Build(Transform& parent) {
  int made = 0;
  for (auto& [key, part] : parts_) {
    // Skipped parts use up no number, so the object names run on without gaps and `made` is the
    // true count.
    if (part.data.empty()) continue;
    GameObject* g = GameObject::Create("Scenery" + std::to_string(made++));
    g->transform().SetParent(&parent, false);
    auto mesh = std::make_shared<engine::Mesh>("Scenery");
    mesh->vertices(std::move(part.data.vertices));
    mesh->normals(std::move(part.data.normals));
    mesh->uv(std::move(part.data.uv));
    // Colours are handed over only if the material uses them, although the part stores them in
    // either case.
    if (part.material->vertexColors) mesh->colors(std::move(part.data.colors));
    mesh->triangles(std::move(part.data.triangles));
    g->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    g->AddComponent<engine::MeshRenderer>()->sharedMaterial = part.material;
  }
  // The arrays were moved out above, so the parts are dropped; a second Build makes nothing until
  // more is added. pieces_ keeps its total.
  parts_.clear();
  return made;
}

// ---- scenery along the track ---------------------------------------------------------------------------------------
void BuildTrackScenery(SceneryBatch& batch, const TrackData& data, const TrackPath& path) {
  const auto samples = path.Sample(2.0f);
  const LookDef& look = data.look;
  // Zero or negative spacing turns the feature off, which also keeps the loop below from running
  // forever; lamps and flags work alike.
  if (look.pillarSpacing > 0) {
    auto mat = SolidMaterial(Shade(Color::Lerp(look.slab, Color::white(), 0.25f), 0.8f));
    // Starts half a spacing in: every 40 m on a 100 m path gives pillars at 20 and 60.
    for (float d = look.pillarSpacing * 0.5f; d < path.length(); d += look.pillarSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      Vector3 top{f.position.x, f.position.y - look.slabDepth, f.position.z};
      // 0.2 of the width is roughly half the pillar head: on a 10 m road the head is 4.2 m across
      // and the radius tested is 2.
      if (ColumnHitsRoad(samples, top, f.width * 0.2f)) continue;
      Pillar({batch, LevelFrame(f)}, f.width, look.slabDepth, f.position.y - look.hazeHeight, mat);
    }
  }
  if (look.lampSpacing > 0) {
    auto pole = SolidMaterial(Color{0.25f, 0.27f, 0.32f, 1});
    auto bulb = SolidMaterial(Color{1.0f, 0.86f, 0.55f, 1}, Color{1.0f, 0.78f, 0.42f, 1}, true);
    int n = 0;
    for (float d = look.lampSpacing * 0.5f; d < path.length(); d += look.lampSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      // n advances only when a lamp is really placed, so the sides keep alternating across skipped
      // stretches, beginning on the left.
      Lamp({batch, LevelFrame(f)}, f.width, (n++ % 2) ? 1.0f : -1.0f, look.slabDepth, pole, bulb);
    }
  }
  if (look.flagSpacing > 0) {
    auto pole = SolidMaterial(Color{0.9f, 0.9f, 0.92f, 1});
    MaterialPtr cloths[] = {SolidMaterial(look.accent), SolidMaterial(Color::white()), SolidMaterial(look.slab)};
    int n = 0;
    for (float d = look.flagSpacing * 0.5f; d < path.length(); d += look.flagSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      // Two flags per place and three cloths make the pairs rotate: accent and white, slab and
      // accent, white and slab.
      for (float side : {-1.0f, 1.0f}) Flag({batch, LevelFrame(f)}, f.width, side, look.slabDepth, pole, cloths[n++ % 3]);
    }
  }
}

// ---- props ---------------------------------------------------------------------------------------------------------
GameObject* BuildProp(Transform& parent, SceneryBatch& batch, const PropDef& prop, const TrackData& data,
                      const TrackPath& path, int index) {
  RoadFrame f = path.FrameAt(prop.place);
  // Cones do not use this fallback; without a colour of their own they turn orange.
  const Color color = prop.color.value_or(data.look.accent);
  auto mat = SolidMaterial(color);
  const std::string n = std::to_string(index);
  const Vector3 at = f.position + prop.offset;
  const Vector3 s = prop.scale;
  // Batched props stand upright and take the prop's scale as a whole, so an arch scaled by 2 also
  // spans twice the width.
  const Placer put{batch, Matrix4x4::TRS(at, Level(f.heading + prop.yaw), s)};
  // Props standing on the road follow its slope and bank instead, with the yaw turning them about
  // the road's own up axis.
  const Quaternion onRoad = Quaternion::AngleAxis(prop.yaw, f.up) * f.rotation();

  switch (prop.kind) {
    case PropKind::Arch: {
      // The legs run from 7 m above the road to the slab's underside: a slab 1 m deep gives legs
      // of 8 m, centred at y = 3.
      const float half = f.width * 0.5f + 1.2f, legs = 7.0f + data.look.slabDepth;
      put("box", {-half, 7.0f - legs * 0.5f, 0}, {}, {0.9f, legs, 0.9f}, mat);
      put("box", {half, 7.0f - legs * 0.5f, 0}, {}, {0.9f, legs, 0.9f}, mat);
      put("box", {0, 7.4f, 0}, {}, {2 * half + 0.9f, 1.1f, 0.9f}, mat);
      // Slightly deeper than the beam and shifted back, the strip stands 0.03 proud of the beam's
      // rear-facing side, while its other face stays buried inside.
      put("box", {0, 7.4f, -0.02f}, {}, {2 * half - 0.6f, 0.35f, 0.92f},
          SolidMaterial(Color::white(), Color{0.5f, 0.5f, 0.5f, 1}));
      return nullptr;
    }
    case PropKind::Flag:
      // With width 0 the pole stands 0.25 beside the prop's own point, not at the road's edge.
      Flag(put, 0, 1.0f, data.look.slabDepth, SolidMaterial(Color{0.9f, 0.9f, 0.92f, 1}), mat);
      return nullptr;
    case PropKind::Pillar:
      // A pillar placed by the level file is not put through the Upright and ColumnHitsRoad tests.
      Pillar(put, f.width, data.look.slabDepth, at.y - data.look.hazeHeight, mat);
      return nullptr;
    case PropKind::Lamp:
      Lamp(put, f.width, prop.place.side >= 0 ? 1.0f : -1.0f, data.look.slabDepth,
           SolidMaterial(Color{0.25f, 0.27f, 0.32f, 1}),
           SolidMaterial(Color{1.0f, 0.86f, 0.55f, 1}, Color{1.0f, 0.78f, 0.42f, 1}, true));
      return nullptr;
    case PropKind::Tower: {
      // The haze level in the prop's frame: a tower at height 30 over haze at 0 gets bottom = -30,
      // a box 44 tall centred at y = -8.
      const float bottom = data.look.hazeHeight - at.y, top = 14.0f;
      put("box", {0, (bottom + top) * 0.5f, 0}, {}, {6, top - bottom, 6}, mat);
      put("box", {0, top + 0.4f, 0}, {}, {8, 0.8f, 8}, SolidMaterial(data.look.slab));
      put("sphere", {0, top + 1.4f, 0}, {}, {1.2f, 1.2f, 1.2f},
          SolidMaterial(Color{1, 0.3f, 0.25f, 1}, Color{1, 0.25f, 0.2f, 1}, true));
      return nullptr;
    }
    case PropKind::Ring: {
      // A giant striped loop standing across the road, its foot dipping through the slab: the road runs through
      // it. (Cars bottom out in a real loop-the-loop; this one is there to be driven through.)
      const float radius = f.width * 0.5f + 3.0f, centre = radius * 0.55f;
      // An even count, so the two colours still alternate where the last piece meets the first.
      const int pieces = 40;
      auto white = SolidMaterial(Color::white(), Color{0.25f, 0.25f, 0.25f, 1});
      // One fortieth of the circumference plus 8 percent, so that neighbouring straight boxes
      // overlap at the joints.
      const float piece = 2.0f * 3.14159265f * radius / pieces * 1.08f;
      for (int i = 0; i < pieces; ++i) {
        const float a = 2.0f * 3.14159265f * (i + 0.5f) / pieces;
        const Vector3 at2{radius * std::sin(a), centre - radius * std::cos(a), 0};
        if (at2.y < -data.look.slabDepth && std::fabs(at2.x) < f.width * 0.5f) continue;  // inside the slab
        put("box", at2, Quaternion::Euler(0, 0, -a * 57.29578f), {piece, 0.9f, 1.2f}, (i % 2) ? white : mat);
      }
      return nullptr;
    }
    case PropKind::Balloon:
      put("sphere", {0, 14, 0}, {}, {4, 4.6f, 4}, mat);
      put("box", {0, 10.6f, 0}, {}, {1, 0.8f, 1}, SolidMaterial(Color{0.55f, 0.36f, 0.2f, 1}));
      return nullptr;
    case PropKind::Cone:
    case PropKind::Crate: {
      const bool cone = prop.kind == PropKind::Cone;
      Vector3 size = Vector3::Scale(cone ? Vector3{0.55f, 0.8f, 0.55f} : Vector3{1.3f, 1.3f, 1.3f}, s);
      // Raised by half its height plus 2 cm along the road's up axis, so the body starts just
      // clear of the surface.
      GameObject* g = MakePrimitive(parent, (cone ? "Cone" : "Crate") + n, cone ? "cylinder" : "box",
                                    at + f.up * (size.y * 0.5f + 0.02f), onRoad,
                                    cone ? Vector3{size.x, size.y * 0.5f, size.z} : size,
                                    cone ? SolidMaterial(prop.color.value_or(Color{1.0f, 0.45f, 0.1f, 1})) : mat);
      g->layer(kLooseLayer);
      auto* box = g->AddComponent<engine::BoxCollider>();
      // The size is in the object's unscaled space: a cone 0.8 high has y scale 0.4, and 2 times
      // 0.4 gives 0.8 again.
      box->size = cone ? Vector3{1, 2, 1} : Vector3{1, 1, 1};
      auto* body = g->AddComponent<engine::Rigidbody>();
      // The mass is fixed per kind and does not grow with the prop's scale.
      body->mass = cone ? 4.0f : 25.0f;
      body->drag = 0.2f;
      return g;
    }
    case PropKind::Ramp: {
      // A kicker on the road: the wedge rises along its forward axis.
      Vector3 size = Vector3::Scale({5.0f, 1.4f, 7.0f}, s);
      GameObject* g = MakePrimitive(parent, "Ramp" + n, "wedge", at + f.up * (size.y * 0.5f), onRoad, size, mat);
      int track = engine::LayerMask::NameToLayer("Track");
      // Falls back to layer 0 if no layer is called "Track".
      g->layer(track >= 0 ? track : 0);
      auto wedge = engine::Mesh::Primitive("wedge");
      auto* mc = g->AddComponent<engine::MeshCollider>();
      // The collider takes the same wedge that is drawn, in its unscaled coordinates. There is no
      // Rigidbody here, unlike on cones and crates.
      if (wedge) mc->SetTriangles(wedge->vertices(), wedge->triangles());
      return g;
    }
  }
  return nullptr;
}

}  // namespace game
