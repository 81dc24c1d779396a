/*
 * Asks the host for the channel configuration and logs a failed host call under `who` instead of
 * letting the exception reach the caller.
 */
#include "game/host/channel_visibility.h"

#include "engine/bridge/host_activity.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

void RequestChannel(const std::string& who, std::function<void(ChannelObj)> answer) {
  try {
    ClientIdeSystem::Control(ClientIde::ChannelInfo, ClientIdeSystem::ChannelCallback(std::move(answer)));
  } catch (const engine::HostCallError& e) {
    engine::Debug::LogError(who + ": " + e.what());
  }
}

}  // namespace game
