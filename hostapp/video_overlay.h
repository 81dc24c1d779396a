// Vaulter desktop host — the rewarded video: a full-screen overlay that counts down and can be closed early.
//
// The desktop has no advertisement network, so the "video" is a short animated card with a countdown. It runs on
// real time (a video plays on while the game is paused). When the countdown reaches zero the overlay reports
// `onFinished`; the close button reports `onClosed`. The owner answers the game and removes the overlay.
#pragma once

#include <functional>
#include <string>

#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace hostapp {

class VideoOverlay : public engine::Component {
 public:
  /// Length of the video in seconds of real time.
  float seconds = 5;
  /// Seconds still to play.
  float remaining = 5;
  engine::Ref<engine::ui::Image> progressFill;
  engine::Ref<engine::ui::Text> countdown;
  engine::Ref<engine::RectTransform> spinner;
  std::function<void()> onFinished;
  std::function<void()> onClosed;

  /// Builds the overlay under `canvas`. The reward type (the game's parameter) is named on the card.
  static VideoOverlay* Create(engine::Transform& canvas, const std::string& rewardType, float seconds);
  /// "Reward: stamina" / "奖励：体力" for the game's reward type "Brawns", in the system's language.
  static std::string RewardCaption(const std::string& rewardType);

  void Update() override;
  /// The player's close button: the video was not watched to the end.
  void Close();

 private:
  void Refresh();
  bool done_ = false;
};

}  // namespace hostapp
