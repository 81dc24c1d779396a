// TrackBuilder, the moving platforms: decks floating in the level's gaps (assets/Level/MovingPlatform), sized to the
// level file, level with the gap's line at their middle, in the level's slab colour, each swinging across the road
// or up and down about that middle.
#include <algorithm>

#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/moving_platform.h"
#include "game/track/track_builder.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

void SetLayerBelow(Transform& t, int layer) {
  t.gameObject().layer(layer);
  for (int i = 0; i < t.childCount(); ++i) SetLayerBelow(*t.GetChild(i), layer);
}

}  // namespace

void TrackBuilder::PlacePlatforms() {
  const int layer = std::max(engine::LayerMask::NameToLayer("Track"), 0);
  for (size_t i = 0; i < data_->platforms.size(); ++i) {
    const PlatformDef& pl = data_->platforms[i];
    TrackPlace middle = pl.place;
    middle.side = 0;
    const RoadFrame f = path_.FrameAt(middle);
    GameObject* g = Place(prefabs.movingPlatform, f, "MovingPlatform" + std::to_string(i));
    if (!g) continue;
    auto* mover = g->GetComponent<MovingPlatform>();
    if (!mover) {
      engine::Debug::LogError("TrackBuilder: " + data_->file + ": the prefab \"" + prefabs.movingPlatform +
                              "\" has no MovingPlatform");
      continue;
    }
    SetLayerBelow(g->transform(), layer);
    // Deck, hull and the stripes on the edges it is jumped over, to the platform's size.
    auto fit = [&](const char* part, float widthLess, float lengthLess) {
      if (Transform* t = g->transform().Find(part)) {
        Vector3 s = t->localScale();
        t->localScale({pl.width - widthLess, s.y, pl.length - lengthLess});
        return t;
      }
      return static_cast<Transform*>(nullptr);
    };
    fit("Deck", 0, 0);
    if (Transform* hull = fit("Hull", 0.4f, 0.4f))
      if (auto* r = hull->gameObject().GetComponent<engine::MeshRenderer>()) r->material.color = data_->look.slab;
    for (const char* edge : {"EdgeNear", "EdgeFar"})
      if (Transform* t = g->transform().Find(edge)) {
        const float sign = edge[4] == 'N' ? -1.0f : 1.0f;
        Vector3 s = t->localScale();
        t->localScale({pl.width, s.y, s.z});
        t->localPosition({0, t->localPosition().y, sign * (pl.length * 0.5f - s.z * 0.5f)});
      }
    const Vector3 right = Vector3::Cross(Vector3{0, 1, 0}, f.forward).normalized();
    mover->origin = f.position + right * pl.place.side;
    mover->axis = pl.move == PlatformMove::Lift ? Vector3{0, 1, 0} : right;
    mover->travel = pl.travel;
    mover->period = pl.period;
    mover->phase = pl.phase;
    mover->Apply();
  }
}

}  // namespace game
