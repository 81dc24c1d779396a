// Vaulter desktop host — the back key (Escape, a gamepad's back button) over the host's own screens.
//
// The host's screens lie above everything the game draws, so a back press goes to them first: the topmost of them
// closes the way its own button closes it (a video closed early answers "callFail", the quit dialog cancels, the
// privacy window goes away) and the press is used up, so the game's dialog or pause below does not see it too.
// Toasts fade on their own and keep no key. The check runs in the frame's input step, before any game component's
// Update reads the key.
#pragma once

#include <memory>

#include "engine/core/runtime.h"

namespace hostapp {

class DesktopHost;

class HostBackKey : public engine::RuntimeSystem {
 public:
  /// The host whose screens the key closes; the system does nothing once that host is gone.
  std::weak_ptr<DesktopHost*> host;

  void OnInput() override;
};

}  // namespace hostapp
