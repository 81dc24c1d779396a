// The game fixture with the host's receiver live, for panels opened on their own.
#pragma once

#include "engine/ui/event_system.h"
#include "game/host/client_ide_message.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

class PanelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    engine::GameObject::Create("ClientIdeMessage")->AddComponent<ClientIdeMessage>();
    host.ClearCalls();
  }
  /// Opens the panel and runs the frame in which it starts (Init).
  template <class T>
  T* Open() {
    T* panel = UIManager::Instance().ShowPanel<T>();
    EXPECT_NE(panel, nullptr);
    Frame();
    return panel;
  }
  /// A press and release in the middle of the element, through the real hit test.
  static bool Click(engine::Component* c) { return c && engine::ui::SimulateClick(c->gameObject()); }
  static bool Click(engine::GameObject* g) { return g && engine::ui::SimulateClick(*g); }
  /// The wall clock stands at `t` exactly for the next frame (which is run with no time passing).
  void StandAt(engine::DateTime t) {
    rt.SetWallClock(t);
    Frame(0.0);
  }
};

}  // namespace game::testing
