// Vaulter — the HUD's minimap: the level's track line seen from above, north up, with the player's car (and the
// opponents when a race has them) as dots on it, and a chequered bar where the level ends (the lap line or the finish
// gate).
//
// The line is the track's centre line, sampled once per level and fitted into the element's rectangle; stretches
// over a gap are left out, so a jump reads as a break in the line. Drawn as plain triangles, no pictures.
#pragma once

#include <optional>
#include <vector>

#include "engine/ui/graphic.h"

namespace game {

class TrackBuilder;

class Minimap : public engine::ui::Graphic {
 public:
  /// Width of the track line, in the element's units.
  float lineWidth = 5;
  float playerDot = 16;
  float opponentDot = 11;
  engine::Color lineColor = engine::Color(1, 1, 1, 0.9f);
  engine::Color playerColor = engine::Color::FromHex("#ff8a1f");
  engine::Color opponentColor = engine::Color::FromHex("#4fc3ff");
  /// The next gate, a small ring on the line.
  engine::Color gateColor = engine::Color::FromHex("#54e36b");

  void PopulateMesh(engine::ui::UIMeshContext& ctx) override;

  /// Where a world point falls in the element's rectangle (valid once the line is laid out for the active track).
  engine::Vector2 MapPoint(engine::Vector3 world) const;
  /// The line's points in the element's units, one run per stretch of road between gaps.
  const std::vector<std::vector<engine::Vector2>>& runs() const { return runs_; }
  /// Lays the line out for the active track in `local` (done by PopulateMesh when the track or the size changes).
  bool Layout(const engine::Rect& local);

  /// Where the level ends on the map and the direction across the road there (unit length); none on levels that
  /// end with the clock.
  struct Finish {
    engine::Vector2 at, across;
  };
  const std::optional<Finish>& finish() const { return finish_; }

 private:
  void LayOutFinish(const TrackBuilder& track);
  std::optional<Finish> finish_;
  const TrackBuilder* laidOutFor_ = nullptr;
  engine::Rect laidOutIn_;
  float scale_ = 1;
  engine::Vector2 worldCentre_, localCentre_;
  std::vector<std::vector<engine::Vector2>> runs_;
};

}  // namespace game
