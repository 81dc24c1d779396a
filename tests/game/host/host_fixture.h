// A runtime with a scripted host and a live receiver, as every host-bridge test needs.
#pragma once

#include <gtest/gtest.h>

#include "engine/bridge/scripted_host.h"
#include "engine/core/core.h"
#include "game/host/client_ide_message.h"

namespace game::testing {

class HostTest : public ::testing::Test {
 protected:
  HostTest() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
  }
  void SetUp() override {
    receiverObject = engine::GameObject::Create("ClientIdeMessage");
    receiver = receiverObject->AddComponent<ClientIdeMessage>();
    host.ClearCalls();  // the receiver's "onReady"
  }
  void TearDown() override { ClientIdeMessage::Targets() = {}; }

  /// One frame: delivers the host's answers sent so far.
  void Frame() { rt.RunFrame(1.0 / 60.0); }
  /// The host answers with `method(text)`; delivered at once (one frame).
  void Answer(const std::string& method, const std::string& text) {
    host.Send(method, text);
    Frame();
  }
  std::vector<std::pair<std::string, std::string>> Sent() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& c : host.calls()) out.emplace_back(c.method, c.text);
    return out;
  }

  engine::Runtime rt;
  engine::ScriptedHost host;
  engine::GameObject* receiverObject = nullptr;
  ClientIdeMessage* receiver = nullptr;
};

using Calls = std::vector<std::pair<std::string, std::string>>;

}  // namespace game::testing
