/*
 * Projects the active track's road samples onto the ground plane, fits them into the element's
 * rectangle and draws them with the finish bar and the dots. PopulateMesh runs Layout first, which
 * stores one scale and a pair of centres. MapPoint reads those same values for the finish, gate
 * and cars, so the markers line up with the road and must be placed after Layout has succeeded.
 */
#include "game/track/minimap.h"

#include <algorithm>
#include <cmath>

#include "engine/core/reflect.h"
#include "game/level/level.h"
#include "game/level/levels_manager.h"
#include "game/level/check_point_controller.h"
#include "game/track/run_figures.h"
#include "game/track/track_data.h"
#include "game/track/track_builder.h"

namespace game {

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

using engine::ui::Graphic;
REFLECT_DERIVED(Minimap, Graphic, lineWidth, playerDot, opponentDot, lineColor, playerColor,
                opponentColor, gateColor);

// Keeps the previous result while the track pointer and all four rectangle values are unchanged,
// so most redraws skip the sampling. Without a built track it drops the runs and the remembered
// pointer, which forces a fresh layout later.
bool Minimap::Layout(const Rect& local) {
  const TrackBuilder* track = TrackBuilder::Active();
  if (!track || !track->built()) {
    runs_.clear();
    laidOutFor_ = nullptr;
    return false;
  }
  if (track == laidOutFor_ && local.x == laidOutIn_.x && local.y == laidOutIn_.y && local.width == laidOutIn_.width &&
      local.height == laidOutIn_.height)
    return true;
  laidOutFor_ = track;
  laidOutIn_ = local;
  std::vector<std::vector<Vector2>> world;
  // Starting as if in the air makes the first road sample open a run, so world.back() is never
  // called on an empty list.
  bool inAir = true;
  for (const RoadFrame& f : track->path().Sample(4.0f)) {
    if (f.air) {
      inAir = true;
      continue;
    }
    Vector3 p = track->WorldPoint(f.position);
    if (inAir) world.emplace_back();
    inAir = false;
    world.back().push_back({p.x, p.z});
  }
  float minX = 1e30f, maxX = -1e30f, minY = 1e30f, maxY = -1e30f;
  for (const auto& run : world)
    for (Vector2 p : run) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
  // Keeps dots at the edge inside the rectangle: with the default sizes 16 * 0.75 leaves 12 units,
  // more than the player dot's radius of 8.
  float margin = std::max(playerDot, lineWidth) * 0.75f;
  // The floor of 1 avoids dividing by zero when the road runs straight along one axis.
  float w = std::max(maxX - minX, 1.0f), h = std::max(maxY - minY, 1.0f);
  // The tighter axis sets the scale for both, so shapes keep their proportions. A 400 by 100 track
  // in 176 by 76 usable units gets min(0.44, 0.76) = 0.44.
  scale_ = std::min((local.width - 2 * margin) / w, (local.height - 2 * margin) / h);
  worldCentre_ = {(minX + maxX) / 2, (minY + maxY) / 2};
  localCentre_ = local.center();
  runs_.clear();
  for (const auto& run : world) {
    runs_.emplace_back();
    for (Vector2 p : run) runs_.back().push_back(localCentre_ + (p - worldCentre_) * scale_);
  }
  // Must follow the scale and centres above, since it places the finish through MapPoint.
  LayOutFinish(*track);
  return true;
}

void Minimap::LayOutFinish(const TrackBuilder& track) {
  finish_.reset();
  const TrackData* data = track.data();
  if (!data) return;
  // Lap levels end at their line; races and timed levels at their last gate; survival and free drive nowhere.
  std::optional<TrackPlace> at;
  if (data->mission.kind == MissionKind::Laps) at = data->lapLine;
  else if (data->mission.kind == MissionKind::Race && !data->gates.empty()) at = data->gates.back().place;
  if (!at) return;
  RoadFrame f = track.path().FrameAt(*at);
  // Transforming a second point one step to the right gives the road's sideways direction in world
  // space; dropping its height can shorten it, hence the normalising below.
  Vector3 centre = track.WorldPoint(f.position), side = track.WorldPoint(f.position + f.right);
  Vector2 across{side.x - centre.x, side.z - centre.z};
  float len = std::sqrt(across.x * across.x + across.y * across.y);
  if (len < 1e-4f) return;
  finish_ = Finish{MapPoint(centre), {across.x / len, across.y / len}};
}

Vector2 Minimap::MapPoint(Vector3 world) const {
  return localCentre_ + (Vector2{world.x, world.z} - worldCentre_) * scale_;
}

namespace {

// A corner radius of half the size turns the square box into a disc.
void Dot(engine::ui::UIMeshContext& ctx, Vector2 at, float size, engine::Color c) {
  ctx.RoundedBox(Rect(at.x - size / 2, at.y - size / 2, size, size), size / 2, 0, Rect(0, 0, 1, 1), c);
}

}  // namespace

void Minimap::PopulateMesh(engine::ui::UIMeshContext& ctx) {
  engine::RectTransform* rt = rectTransform();
  if (!rt || !Layout(rt->rect())) return;
  engine::Color tint = drawColor();
  auto times = [&](engine::Color c) { return engine::Color(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a); };
  ctx.Use(nullptr);
  const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  engine::Color line = times(lineColor);
  for (const auto& run : runs_) {
    for (size_t i = 0; i + 1 < run.size(); ++i) {
      Vector2 a = run[i], b = run[i + 1];
      Vector2 d = b - a;
      float len = std::sqrt(d.x * d.x + d.y * d.y);
      // Coincident points have no direction, and dividing by their length would fail.
      if (len < 1e-4f) continue;
      Vector2 n{-d.y / len * lineWidth / 2, d.x / len * lineWidth / 2};
      // Each piece runs a little past its ends so that bends show no notches.
      Vector2 e{d.x / len * lineWidth * 0.35f, d.y / len * lineWidth * 0.35f};
      Vector2 quad[4] = {a - e - n, a - e + n, b + e + n, b + e - n};
      ctx.Polygon(quad, uv, 4, line);
    }
  }
  if (finish_) {
    // A chequered bar across the line: four cells, dark and light, on a dark rim so it reads on the white line.
    const Vector2 a = finish_->across, along{-a.y, a.x};
    // With the default line width of 5 the bar reaches 10 units to each side and 4.5 each way
    // along the road.
    const float half = lineWidth * 2.0f, thick = lineWidth * 0.9f;
    auto cell = [&](float from, float to, float t0, float t1, engine::Color c) {
      Vector2 quad[4] = {finish_->at + a * from + along * t0, finish_->at + a * from + along * t1,
                         finish_->at + a * to + along * t1, finish_->at + a * to + along * t0};
      ctx.Polygon(quad, uv, 4, times(c));
    };
    cell(-half - 1.5f, half + 1.5f, -thick - 1.5f, thick + 1.5f, engine::Color(0.08f, 0.09f, 0.12f, 1));
    for (int i = 0; i < 4; ++i)
      for (int row = 0; row < 2; ++row) {
        const bool light = (i + row) % 2 == 0;
        // Columns are half / 2 wide: for half = 10 they run from -10 to -5, and so on up to 5 to
        // 10.
        cell(-half + i * half / 2, -half + (i + 1) * half / 2, row ? 0.0f : -thick, row ? thick : 0.0f,
             light ? engine::Color::white() : engine::Color(0.1f, 0.1f, 0.12f, 1));
      }
  }
  if (CheckPointController* cpc = CheckPointController::instance.get())
    if (engine::GameObject* target = cpc->targetCheckPoint.get()) {
      Dot(ctx, MapPoint(target->transform().position()), playerDot * 0.9f, times(gateColor));
      // The smaller disc in the line's colour covers the middle of the gate dot, leaving a ring.
      Dot(ctx, MapPoint(target->transform().position()), playerDot * 0.45f, times(lineColor));
    }
  if (LevelsManager* lm = LevelsManager::instance.get())
    if (Level* level = lm->CurrentLevel())
      for (const auto& car : level->smartCarList)
        if (engine::GameObject* o = car.get(); o && o->activeInHierarchy())
          Dot(ctx, MapPoint(o->transform().position()), opponentDot, times(opponentColor));
  if (engine::CarController* car = run_figures::PlayerCar()) {
    Vector2 p = MapPoint(car->transform().position());
    // Four units wider than the player's dot, so a half-transparent black rim of two units shows
    // around it.
    Dot(ctx, p, playerDot + 4, times(engine::Color(0, 0, 0, 0.5f)));
    Dot(ctx, p, playerDot, times(playerColor));
  }
}

}  // namespace game
