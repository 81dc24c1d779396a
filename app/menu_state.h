// The classic menus in a scripted run's state line.
#pragma once

#include "engine/core/core.h"

namespace app {

/// "menu": the MenuNames value shown and "subMenu": the open popup's SubMenuNames value or -1; both keys are left
/// out while the classic menus are not live.
void AddMenuState(engine::Json& state);

}  // namespace app
