/*
 * Sends requests to the host in three steps: log the call, leave the callback with the live
 * receiver, then invoke the host method by name. Storing comes before the call, so the callback is
 * in place when an answer arrives and remains there if the call throws. Without a receiver the
 * callback is lost and an error is logged, but the host is still called.
 */
#include "game/host/client_ide_system.h"

#include "engine/bridge/host_activity.h"
#include "engine/core/debug.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_message.h"

namespace game {

namespace {

// Opens a colour tag that `rest` must close; ParamePart and the literal in Is_VESTA_RPK_YSVAL both
// end with the closing tag.
void LogCell(const char* colour, const std::string& name, const std::string& rest) {
  engine::Debug::Log(std::string("<color=") + colour + "> ============== Cell: " + name + rest);
}

std::string ParamePart(const std::string& parameter) {
  return " , parame: " + parameter + " ============ </color>";
}

// The receiver that will hold the callback; a missing one is a scene error worth saying out loud, because the
// answer will have nowhere to go.
ClientIdeMessage* Receiver(const std::string& name) {
  ClientIdeMessage* r = ClientIdeMessage::Instance.get();
  if (!r)
    engine::Debug::LogError("ClientIdeSystem: no ClientIdeMessage receiver is live; the answer to \"" + name +
                            "\" will be lost");
  return r;
}

}  // namespace

void ClientIdeSystem::ClientCell(const std::string& name, const std::string& parameter) {
  engine::HostActivity::CallCurrent(name, parameter);
}

void ClientIdeSystem::IS_VESTA_CLIENT(const std::string& name, const std::string& parameter, BoolCallback callback) {
  LogCell("#005aff", name, ParamePart(parameter));
  // Requests such as "ADShowTost" also pass through here, usually with a null callback; without
  // this test they would wipe out a video that is still waiting.
  if (name == ClientIde::Video || name == ClientIde::TestVideo) {
    if (ClientIdeMessage* r = Receiver(name)) r->Action = std::move(callback);
  }
  ClientCell(name, parameter);
}

void ClientIdeSystem::IS_VESTA_CLIENT_CHANNEL(const std::string& name, const std::string& parameter,
                                              ChannelCallback callback) {
  LogCell("#fbff00", name, ParamePart(parameter));
  if (ClientIdeMessage* r = Receiver(name)) {
    // The new request is added before trimming, so it is the oldest that gives way: a 65th request
    // pushes out the first, and 64 remain.
    r->ActionCh.push_back(std::move(callback));
    // A host that never answers must not make the queue grow for the rest of the run.
    while (r->ActionCh.size() > ClientIdeMessage::kMaxWaitingChannelRequests) {
      r->ActionCh.pop_front();
      engine::Debug::LogError("ClientIdeSystem: " + std::to_string(ClientIdeMessage::kMaxWaitingChannelRequests) +
               " channel requests are waiting for the host; the oldest is dropped unanswered");
    }
  }
  ClientCell(name, parameter);
}

void ClientIdeSystem::IS_VESTA_AB_PATH(const std::string& name, const std::string& parameter, PathsCallback callback) {
  LogCell("#fbff00", name, ParamePart(parameter));
  if (ClientIdeMessage* r = Receiver(name)) r->ActionAb = std::move(callback);
  ClientCell(name, parameter);
}

void ClientIdeSystem::Is_VESTA_RPK_YSVAL(const std::string& name, TextCallback callback) {
  LogCell("#fbff00", name, " , parame: 隐私政策内容 ============ </color>");
  if (ClientIdeMessage* r = Receiver(name)) r->ActionString = std::move(callback);
  ClientCell(name, "");
}

}  // namespace game
