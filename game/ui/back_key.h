// Vaulter — the back key (Escape, a gamepad's back button) for the front-end panels.
//
// It lives on the panel canvas, so it works in every scene. The host's own screens (a video, its dialogs) are drawn
// over the game and take a press before any of this (the desktop host's HostBackKey); then the advert card above the
// panels closes as its close button does. Otherwise each press goes to the topmost open panel:
//   - a dialog or panel presses its own way out, the first of its buttons named CloseBtn, NoBtn, OkBtn or GetBtn,
//     so the panel closes exactly as its button closes it (sounds, placements, the time scale);
//   - the hub with nothing over it asks whether to quit (ExitPanel);
//   - in a level the game panel pauses and the pause panel resumes (GamePanel reads the key itself);
//   - result and loading panels, which have no way out, keep the key.
// A panel already on its way out is passed over. A press that closed something is used up (Input::UseBackPress).
#pragma once

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/ui/base_panel.h"

namespace game {

class BackKey : public engine::Component {
 public:
  void Update() override;

  /// Handles one press of the back key; true when some panel took it.
  static bool Press();
  /// The open panel drawn on top of the others (not counting panels that are hiding); nullptr when none.
  static BasePanel* TopPanel();
  /// The button that closes `panel` (see above), nullptr when it has none.
  static engine::ui::Button* WayOut(BasePanel& panel);
  /// True when a press of this frame was taken by a panel (a second reader of the key then leaves it alone).
  static bool TookThisFrame();
};

}  // namespace game
