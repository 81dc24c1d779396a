// Answers of a broken host, delivered to the live receiver as the engine delivers them: the first byte picks the
// method, the rest is its text. Nothing may throw out of a handler, and the waiting requests stay bounded.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_message.h"
#include "game/host/client_ide_system.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
struct World {
  engine::Runtime rt;
  engine::ScriptedHost host;
  game::ClientIdeMessage* receiver = nullptr;
  World() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    receiver = engine::GameObject::Create("ClientIdeMessage")->AddComponent<game::ClientIdeMessage>();
  }
};

const char* const kMethods[] = {"callMsg",        "callFail",          "callChannel",   "callYSVal",
                                "callAbPath",     "abMask",            "callAcceptOperate", "callNaviteData",
                                "hideNavite",     "callIconNaviteData", "IconSetActive", "hideIconNavite",
                                "callSHowPP"};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  if (size == 0) return 0;
  const char* method = kMethods[data[0] % (sizeof kMethods / sizeof *kMethods)];
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  int results = 0;
  game::ClientIdeSystem::Control(game::ClientIde::ChannelInfo, [&](game::ChannelObj) { ++results; });
  game::ClientIdeSystem::Control(game::ClientIde::Video, "Coins", false, [&](bool) { ++results; });
  world->rt.SendMessage("ClientIdeMessage", method, text);
  world->rt.RunFrame(1.0 / 60.0);
  FUZZ_CHECK(world->receiver->ActionCh.size() <= game::ClientIdeMessage::kMaxWaitingChannelRequests,
             "waiting requests stay bounded");
  FUZZ_CHECK(results <= 1, "one answer serves at most one request");
  world->receiver->ActionCh.clear();  // the callbacks point into this call
  world->receiver->Action = nullptr;
  world->host.ClearCalls();
  return 0;
}
