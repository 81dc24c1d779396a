/*
 * Shows or hides the object by the showSideCard flag of the channel configuration, requested once
 * at start.
 */
#include "game/host/ad_show_side_bar.h"

#include "game/host/channel_visibility.h"

namespace game {

REFLECT(AdShowSideBar);

void AdShowSideBar::Start() {
  ShowByChannel<AdShowSideBar>("AdShowSideBar", [](const ChannelObj& c) { return c.showSideCard(); });
}

}  // namespace game
