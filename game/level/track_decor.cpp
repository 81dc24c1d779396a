/*
 * Builds scenery out of stock meshes at frames taken from the track path. BuildTrackScenery steps
 * along the whole track at the look's spacings, while BuildProp makes a single prop at its own
 * place. Both share the Pillar, Lamp and Flag helpers, which work in the parent's local space: the
 * track passes real road frames, a prop passes a frame centred on its group object. Each piece
 * ends up in MakePrimitive, and the props that need physics add their colliders afterwards.
 */
#include "game/level/track_decor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// Scales the colour channels only; alpha stays as it was, and nothing is clamped here.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Keeps the heading and drops pitch and bank, so posts stand vertical even where the road slopes.
Quaternion Level(float heading) { return Quaternion::Euler(0, heading, 0); }

// True when a column dropping straight down from `top` (radius r) would pass through road further down, such as
// the lower turns of a spiral: no pillar goes there.
bool ColumnHitsRoad(const std::vector<RoadFrame>& samples, Vector3 top, float r) {
  for (const RoadFrame& f : samples) {
    // Road less than 3 m below the top is ignored, which also keeps the stretch the pillar carries
    // from counting as a hit.
    if (f.air || f.position.y > top.y - 3.0f) continue;
    float dx = f.position.x - top.x, dz = f.position.z - top.z;
    // Half the road, the column's radius and 1 m to spare: a 10 m road and a radius of 2 give a
    // reach of 8 m from the centre line.
    float reach = f.width * 0.5f + r + 1.0f;
    if (dx * dx + dz * dz < reach * reach) return true;
  }
  return false;
}

// An up.y above 0.93 means the road leans less than about 21 degrees; loops, steep banks and gaps
// in the air get no scenery.
bool Upright(const RoadFrame& f) { return !f.air && f.up.y > 0.93f; }

void Pillar(Transform& parent, const RoadFrame& f, const TrackSpec& spec, const MaterialPtr& mat, int i) {
  // Thickness follows the road within limits: 10 m wide gives 2.8, while 12 m would give 3.36 and
  // is held at 3.
  const float d = std::clamp(f.width * 0.28f, 1.2f, 3.0f);
  const float topY = f.position.y - spec.look.slabDepth;
  // The column runs from the underside of the slab to the haze. With the road at 20, a slab of 1
  // and haze at -30, topY is 19 and h is 49.
  const float h = topY - spec.look.hazeHeight;
  // Also catches a negative height, where the road lies below the haze level.
  if (h < 2) return;
  Vector3 base{f.position.x, topY, f.position.z};
  // The stock cylinder is two units tall, so its y scale is half the wanted height; the lamp and
  // flag poles do the same.
  MakePrimitive(parent, "Pillar" + std::to_string(i), "cylinder", base + Vector3{0, -h * 0.5f, 0}, Level(f.heading),
                {d, h * 0.5f, d}, mat);
  MakePrimitive(parent, "PillarHead" + std::to_string(i), "box", base + Vector3{0, -0.3f, 0}, Level(f.heading),
                {d * 1.5f, 0.6f, d * 1.5f}, mat);
}

void Lamp(Transform& parent, const RoadFrame& f, float side, const TrackSpec& spec, const MaterialPtr& pole,
          const MaterialPtr& bulb, int i) {
  // Side is -1 for left and 1 for right. On a 10 m road the pole stands 5.35 m from the centre,
  // just off the edge.
  const float edge = (f.width * 0.5f + 0.35f) * side;
  Vector3 foot = f.position + f.right * edge;
  // Heights are relative to the road surface; the pole starts level with the slab's underside so
  // that it does not seem to float beside it.
  const float bottom = -spec.look.slabDepth, top = 6.5f;
  std::string n = std::to_string(i);
  MakePrimitive(parent, "LampPole" + n, "cylinder", foot + Vector3{0, (bottom + top) * 0.5f, 0}, Level(f.heading),
                {0.22f, (top - bottom) * 0.5f, 0.22f}, pole);
  // Subtracting along side turns the arm inwards on either edge: 1.9 m long and centred 0.9 m in,
  // it overlaps the pole slightly and carries the bulb 1.7 m in.
  Vector3 armMid = foot + Vector3{0, top, 0} - f.right * (0.9f * side);
  Quaternion rot = Level(f.heading);
  MakePrimitive(parent, "LampArm" + n, "box", armMid, rot, {1.9f, 0.16f, 0.22f}, pole);
  MakePrimitive(parent, "LampBulb" + n, "sphere", foot + Vector3{0, top - 0.25f, 0} - f.right * (1.7f * side), rot,
                {0.7f, 0.45f, 0.7f}, bulb);
}

void Flag(Transform& parent, const RoadFrame& f, float side, const MaterialPtr& pole, const MaterialPtr& cloth,
          float slabDepth, int i) {
  const float edge = (f.width * 0.5f + 0.25f) * side;
  Vector3 foot = f.position + f.right * edge;
  std::string n = std::to_string(i);
  const float bottom = -slabDepth, top = 4.2f;
  MakePrimitive(parent, "FlagPole" + n, "cylinder", foot + Vector3{0, (bottom + top) * 0.5f, 0}, Level(f.heading),
                {0.12f, (top - bottom) * 0.5f, 0.12f}, pole);
  // The cloth is 1.4 m long and centred 0.75 m ahead of the pole, so it starts 0.05 m from the
  // pole's axis and streams along the road.
  MakePrimitive(parent, "Flag" + n, "box", foot + Vector3{0, top - 0.55f, 0} + f.forward * 0.75f, Level(f.heading),
                {0.06f, 0.9f, 1.4f}, cloth);
}

}  // namespace

// Each call makes a separate material. The loops below create theirs once and hand it to all their
// pieces, so changing it later recolours all of them.
MaterialPtr SolidMaterial(Color color, Color emission, bool unlit) {
  auto m = std::make_shared<engine::Material>();
  m->color = color;
  m->emission = emission;
  m->unlit = unlit;
  return m;
}

// Adds no collider: a piece that must be hit needs one from the caller. Position, rotation and
// scale are set after parenting, so they are read in the parent's space.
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

void BuildTrackScenery(Transform& parent, const TrackSpec& spec, const TrackPath& path) {
  // Road positions 2 m apart, used only to test whether a pillar would drop through a lower part
  // of the track.
  const auto samples = path.Sample(2.0f);
  const LookSpec& look = spec.look;
  // A spacing of zero or less turns the feature off, and must, since the loop below would never
  // advance. Lamps and flags are guarded the same way.
  if (look.pillarSpacing > 0) {
    auto mat = SolidMaterial(Shade(Color::Lerp(look.slab, Color::white(), 0.25f), 0.8f));
    int n = 0;
    // Starts half a spacing in: a spacing of 40 tries 20, 60, 100 and so on.
    for (float d = look.pillarSpacing * 0.5f; d < path.length(); d += look.pillarSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      Vector3 top{f.position.x, f.position.y - look.slabDepth, f.position.z};
      if (ColumnHitsRoad(samples, top, f.width * 0.2f)) continue;
      Pillar(parent, f, spec, mat, n++);
    }
  }
  if (look.lampSpacing > 0) {
    auto pole = SolidMaterial(Color{0.25f, 0.27f, 0.32f, 1});
    auto bulb = SolidMaterial(Color{1.0f, 0.86f, 0.55f, 1}, Color{1.0f, 0.78f, 0.42f, 1}, true);
    int n = 0;
    for (float d = look.lampSpacing * 0.5f; d < path.length(); d += look.lampSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      // Sides alternate by lamps actually placed, not by distance, so a skipped spot does not put
      // two in a row on one side.
      Lamp(parent, f, (n % 2) ? 1.0f : -1.0f, spec, pole, bulb, n);
      ++n;
    }
  }
  if (look.flagSpacing > 0) {
    auto pole = SolidMaterial(Color{0.9f, 0.9f, 0.92f, 1});
    MaterialPtr cloths[] = {SolidMaterial(look.accent), SolidMaterial(Color::white()), SolidMaterial(look.slab)};
    int n = 0;
    for (float d = look.flagSpacing * 0.5f; d < path.length(); d += look.flagSpacing) {
      RoadFrame f = path.FrameAtDistance(d);
      if (!Upright(f)) continue;
      for (float side : {-1.0f, 1.0f}) {
        // The count rises per flag, not per pair, so the pairs run accent and white, slab and
        // accent, white and slab, then repeat.
        Flag(parent, f, side, pole, cloths[n % 3], look.slabDepth, n);
        ++n;
      }
    }
  }
}

GameObject* BuildProp(Transform& parent, const PropSpec& prop, const TrackSpec& spec, const TrackPath& path,
                      int index) {
  RoadFrame f = path.FrameAt(prop.place);
  const Color color = prop.color.value_or(spec.look.accent);
  auto mat = SolidMaterial(color);
  const std::string n = std::to_string(index);
  // The offset is added along the parent's axes; it does not turn with the road.
  Vector3 at = f.position + prop.offset;
  Quaternion level = Level(f.heading + prop.yaw);
  // Turns about the road's own normal after the road's rotation, so a prop lying on a slope or
  // bank keeps its base flush with the surface.
  Quaternion onRoad = Quaternion::AngleAxis(prop.yaw, f.up) * f.rotation();
  const Vector3 s = prop.scale;

  // Root for props made of several pieces. It carries the placement and the prop's scale, so the
  // pieces use plain local coordinates.
  auto group = [&](const std::string& name) {
    GameObject* g = GameObject::Create(name + n);
    g->transform().SetParent(&parent, false);
    g->transform().localPosition(at);
    g->transform().localRotation(level);
    g->transform().localScale(s);
    return g;
  };

  switch (prop.kind) {
    case PropKind::Arch: {
      GameObject* g = group("Arch");
      const float half = f.width * 0.5f + 1.2f;
      MakePrimitive(g->transform(), "PostL", "box", {-half, 3.5f, 0}, {}, {0.9f, 7.0f + spec.look.slabDepth, 0.9f}, mat);
      MakePrimitive(g->transform(), "PostR", "box", {half, 3.5f, 0}, {}, {0.9f, 7.0f + spec.look.slabDepth, 0.9f}, mat);
      MakePrimitive(g->transform(), "Beam", "box", {0, 7.4f, 0}, {}, {2 * half + 0.9f, 1.1f, 0.9f}, mat);
      // Slightly deeper than the beam and shifted back: its near face lies at -0.48 against -0.45,
      // its far face at 0.44 inside 0.45. The stripe therefore shows only on the approach side,
      // without flickering against the beam.
      MakePrimitive(g->transform(), "Band", "box", {0, 7.4f, -0.02f}, {}, {2 * half - 0.6f, 0.35f, 0.92f},
                    SolidMaterial(Color::white(), Color{0.5f, 0.5f, 0.5f, 1}));
      return g;
    }
    case PropKind::Flag: {
      GameObject* g = group("FlagProp");
      auto pole = SolidMaterial(Color{0.9f, 0.9f, 0.92f, 1});
      // A frame of zero width puts the pole 0.25 m from the group's origin instead of at a road
      // edge.
      Flag(g->transform(), RoadFrame{{}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, 0.0f, 0.0f}, 1.0f, pole, mat,
           spec.look.slabDepth, 0);
      return g;
    }
    case PropKind::Pillar: {
      GameObject* g = group("PillarProp");
      RoadFrame local = f;
      local.position = {};
      local.heading = 0;
      TrackSpec sub = spec;
      // Pillar now measures from the group, so the haze level is restated relative to the road:
      // road at 20 and haze at -30 give -50.
      sub.look.hazeHeight = spec.look.hazeHeight - f.position.y;
      Pillar(g->transform(), local, sub, SolidMaterial(color), 0);
      return g;
    }
    case PropKind::Lamp: {
      GameObject* g = group("LampProp");
      RoadFrame local{{}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, f.width, 0.0f};
      Lamp(g->transform(), local, prop.place.side >= 0 ? 1.0f : -1.0f, spec,
           SolidMaterial(Color{0.25f, 0.27f, 0.32f, 1}),
           SolidMaterial(Color{1.0f, 0.86f, 0.55f, 1}, Color{1.0f, 0.78f, 0.42f, 1}, true), 0);
      return g;
    }
    case PropKind::Cone:
    case PropKind::Crate: {
      const bool cone = prop.kind == PropKind::Cone;
      Vector3 size = cone ? Vector3{0.55f, 0.8f, 0.55f} : Vector3{1.3f, 1.3f, 1.3f};
      size = Vector3::Scale(size, s);
      // Lifted by half its height plus 2 cm so it does not start inside the road. A cone 0.8 m
      // tall gets a y scale of 0.4 and a centre 0.42 m up. Without a colour of its own a cone is
      // orange; a crate takes the accent.
      GameObject* g = MakePrimitive(parent, (cone ? "Cone" : "Crate") + n, cone ? "cylinder" : "box",
                                    at + f.up * (size.y * 0.5f + 0.02f), onRoad,
                                    cone ? Vector3{size.x, size.y * 0.5f, size.z} : size,
                                    cone ? SolidMaterial(prop.color.value_or(Color{1.0f, 0.45f, 0.1f, 1})) : mat);
      auto* box = g->AddComponent<engine::BoxCollider>();
      // Collider sizes are in mesh units, before the object's scale: the cylinder's height of 2
      // times 0.4 gives the cone's 0.8 m.
      box->size = cone ? Vector3{1, 2, 1} : Vector3{1, 1, 1};
      auto* body = g->AddComponent<engine::Rigidbody>();
      body->mass = cone ? 4.0f : 25.0f;
      body->drag = 0.2f;
      return g;
    }
    case PropKind::Ramp: {
      // A kicker on the road: the wedge rises along its forward axis.
      Vector3 size = Vector3::Scale({5.0f, 1.4f, 7.0f}, s);
      GameObject* g = MakePrimitive(parent, "Ramp" + n, "wedge", at + f.up * (size.y * 0.5f), onRoad, size, mat);
      // Falls back to layer 0 when the project defines no Track layer.
      g->layer(engine::LayerMask::NameToLayer("Track") >= 0 ? engine::LayerMask::NameToLayer("Track") : 0);
      auto wedge = engine::Mesh::Primitive("wedge");
      auto* mc = g->AddComponent<engine::MeshCollider>();
      if (wedge) mc->SetTriangles(wedge->vertices(), wedge->triangles());
      return g;
    }
    case PropKind::Tower: {
      GameObject* g = group("Tower");
      // Cancels the road height and the offset, so an unscaled tower ends at the haze. Road 20,
      // offset 5 and haze -30 give -55 below a group standing at 25.
      const float bottom = spec.look.hazeHeight - f.position.y - prop.offset.y;
      const float top = 14.0f;
      MakePrimitive(g->transform(), "Body", "box", {0, (bottom + top) * 0.5f, 0}, {}, {6, top - bottom, 6}, mat);
      MakePrimitive(g->transform(), "Top", "box", {0, top + 0.4f, 0}, {}, {8, 0.8f, 8}, SolidMaterial(spec.look.slab));
      MakePrimitive(g->transform(), "Beacon", "sphere", {0, top + 1.4f, 0}, {}, {1.2f, 1.2f, 1.2f},
                    SolidMaterial(Color{1, 0.3f, 0.25f, 1}, Color{1, 0.25f, 0.2f, 1}, true));
      return g;
    }
    case PropKind::Balloon: {
      GameObject* g = group("Balloon");
      MakePrimitive(g->transform(), "Envelope", "sphere", {0, 14, 0}, {}, {4, 4.6f, 4}, mat);
      MakePrimitive(g->transform(), "Basket", "box", {0, 10.6f, 0}, {}, {1, 0.8f, 1},
                    SolidMaterial(Color{0.55f, 0.36f, 0.2f, 1}));
      return g;
    }
  }
  return nullptr;
}

}  // namespace game
