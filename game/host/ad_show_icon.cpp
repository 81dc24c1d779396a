/*
 * Shows or hides the object by the showAdIcon flag of the channel configuration, requested once at
 * start.
 */
#include "game/host/ad_show_icon.h"

#include "game/host/channel_visibility.h"

namespace game {

REFLECT(AdShowIcon);

void AdShowIcon::Start() {
  ShowByChannel<AdShowIcon>("AdShowIcon", [](const ChannelObj& c) { return c.showAdIcon(); });
}

}  // namespace game
