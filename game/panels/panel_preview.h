// Vaulter — the driver of the panel preview scene: opens panels one after another, to look at them.
//
//   vaulter --scene PanelPreview --lang en --script shots.jsonl      (the scene's steps, a screenshot between two)
//
// Every `interval` seconds of real time it takes the next step:
//   "WinPanel"                   open the panel (through the panel manager, as the game does)
//   "-WinPanel"                  close it
//   "win" / "lose"               the result flag of the run (for a level-end menu made next)
//   "prefab:Level/GameOverMenu"  build that prefab on a HUD-like canvas below the panels and switch it on
//   "-prefab"                    remove what the prefab steps built
//   "root:Level/HUD"             build that prefab at the root of the scene
//   "send:HUD:GameOver"          send a message to a live object by name, as a scene binding would
//   "tips:2:5"                   fill the open reward notice (kind 2, amount 5)
//   "msg:text"                   fill the open message dialog
#pragma once

#include <string>
#include <vector>

#include "engine/core/core.h"

namespace game {

class PanelPreview : public engine::Component {
 public:
  std::vector<std::string> steps;
  /// Seconds of real time between two steps.
  float interval = 1.5f;
  /// The next step.
  int next = 0;

  void Start() override;

 private:
  engine::Routine Play();
  void Step(const std::string& step);
  engine::Ref<engine::GameObject> hud_;
};

}  // namespace game
