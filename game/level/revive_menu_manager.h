// Vaulter — the revive offer: a run about to be lost goes on after a rewarded video.
//
// Switching the HUD's reviveMenu object on opens it: the game all but stops (time scale 0.001) and goes quiet. A
// watched video ("FreeRetry") closes it, gives the clock its full time again and puts the car back on the last
// checkpoint; a video not watched only says so and the offer stays. Declining ends the run (the level end opens).
// What opens it in the gameplay scene is ReviveOffer (revive_offer.h).
#pragma once

#include "engine/core/core.h"

namespace game {

class ReviveMenuManager : public engine::Component {
 public:
  /// The object carrying the player car spawner (the scene's spawner when empty).
  engine::Ref<engine::GameObject> playerCarSpawner;

  void Awake() override;
  /// Slows the game to a near stop and mutes it.
  void OnEnable() override;

  /// Asks the host for the "FreeRetry" video.
  void YesRevive();
  /// Closes the offer and ends the run.
  void NoRevive();
  /// Closes the offer and sets the game going again, without ending the run (the run is ending anyway).
  void Dismiss();

  /// The game at normal speed, the in-level panel back, and the master volume back (1 when the sound setting is on).
  static void ResumeGame();

 private:
  void OnVideo(bool watched);
};

}  // namespace game
