// Vaulter — StoryCameraPath: the intro flight of a level's story camera over the route.
//
// The story camera of a level (Level::storyCamera) shows the route while the mission description is on screen. Its
// object carries a Camera drawn over the driving camera and this component, which flies it through a few keyed
// points (smoothly, on game time, from the moment the object is switched on) while it keeps looking at the track a
// little further on. At the last key it stays where it is, looking on, until the player starts the run.
#pragma once

#include <vector>

#include "engine/core/core.h"

namespace game {

class StoryCameraPath : public engine::Component {
 public:
  struct Key {
    engine::Vector3 position;  // world space
    engine::Vector3 lookAt;    // world space
    float time = 0;            // seconds from the start of the flight
  };
  std::vector<Key> keys;

  void OnEnable() override;
  void Update() override;

  /// Where the camera is and what it looks at `t` seconds into the flight.
  void Evaluate(float t, engine::Vector3& position, engine::Vector3& lookAt) const;
  float elapsed() const { return elapsed_; }
  float duration() const { return keys.empty() ? 0 : keys.back().time; }

 private:
  void Apply();
  float elapsed_ = 0;
};

}  // namespace game
