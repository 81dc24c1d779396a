// Vaulter — what brings up the revive offer in the gameplay scene: the clock of a timed level running out.
//
// A timed level in level mode is lost when its clock reaches zero. A moment before that (`secondsLeft`, 1 s by
// default) this opens the HUD's revive offer, once per run: watching the video gives the full time again from the
// last checkpoint, declining ends the run as the clock would have. Survival levels (won when the clock runs out),
// untimed levels, free drive and runs of the built-in driver (--autoplay) never show it. The offer slows the game
// to a near stop, so the last second is not lost while the player decides.
#pragma once

#include "engine/core/core.h"

namespace game {

class ReviveOffer : public engine::Component {
 public:
  /// Time left on the clock at which the offer opens.
  float secondsLeft = 1.0f;
  /// The offer was made in this run (a second time out is final).
  bool offered = false;

  void FixedUpdate() override;

  /// Whether the running level's clock is one that loses the run when it runs out.
  static bool ClockCanLoseTheRun();
  /// Set while the built-in driver plays (EnableAutoplay): it watches no videos.
  static inline bool builtInDriverPlays = false;
};

}  // namespace game
