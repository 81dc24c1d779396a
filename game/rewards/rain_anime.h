// Vaulter — the lucky-bag rain itself: bags fall from fixed spawn points for 20 seconds of real time.
//
// It lives in the rain view of FDYPanel and starts when that view is first shown. A bag ("UI/Btn/FDBtn") is
// spawned every createSpeed seconds at the next spawn point in turn; it falls DidLine units straight down in a
// random time between minDownSpeed and maxDownSpeed seconds and vanishes at the bottom, uncounted. A tapped bag
// counts as a catch (FDYPanel.OnBtnClick) and goes. When the time is up the rain ends and closes the panel.
#pragma once

#include <vector>

#include "engine/core/core.h"
#include "engine/ui/text.h"

namespace game {

class RainAnime : public engine::Component {
 public:
  /// Spawn points, used in turn.
  std::vector<engine::Ref<engine::Transform>> downPostions;
  /// The countdown.
  engine::Ref<engine::ui::Text> timeText;
  /// Shortest and longest fall, in seconds.
  float minDownSpeed = 1.0f;
  float maxDownSpeed = 4.0f;
  /// Seconds between two bags.
  float createSpeed = 0.4f;
  /// Seconds of rain left.
  int time = 20;
  /// The next spawn point.
  int index = 0;
  /// Where the bag spawned last falls to.
  engine::Vector3 DownLine{};
  /// How far a bag falls.
  float DidLine = 1400.0f;
  /// The bags falling now.
  std::vector<engine::Ref<engine::GameObject>> buttons;

  void Start() override;

  /// A new bag at the next spawn point, on the panel canvas.
  engine::GameObject* InitBtn();
  void DieBtn(engine::GameObject* bag);
  /// Removes every falling bag.
  void ClearBtn();
  /// Stops spawning and counting down and removes the bags (the panel is closing).
  void StopRain();

  engine::Routine BtnDownRain();
  engine::Routine TimeDown();

 private:
  void ShowTime();
  /// Set once the panel closes: no more bags, no more countdown.
  bool stopped_ = false;
};

}  // namespace game
