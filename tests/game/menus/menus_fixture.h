// The classic menus in the real game: booted to the hub scene, opened from the hub's garage button, with the
// shipped scene, templates and save record, the scripted host and a recording URL opener.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/ui/event_system.h"
#include "game/host/client_ide_message.h"
#include "game/menus/main_menu_manager.h"
#include "game/panels/main_panel.h"
#include "game/state/classic_run.h"
#include "game/state/garage_request.h"
#include "game/state/player_data_controller.h"
#include "game/state/record_file.h"
#include "tests/game/game_fixture.h"

namespace game::testing {

class MenusTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    GarageRequest::isGoToGrage = false;
    ClassicRun::active = false;
    engine::AudioListener::volume(1);
    engine::Application::SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    engine::SceneManager::LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return Scene() == "UIScene" && HubShown(); })) << "the hub did not come up";
    Run(0.5);
    host.ClearCalls();
  }
  void TearDown() override {
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    engine::Application::SetUrlOpener(nullptr);
    GameTest::TearDown();
    engine::Time::timeScale(1);
    engine::AudioListener::volume(1);
  }

  static MainPanel* Hub() { return UIManager::Instance().GetPanel<MainPanel>(); }
  /// The hub is open and on screen (it only steps aside under the classic menus).
  static bool HubShown() { return Hub() && Hub()->gameObject().activeInHierarchy(); }
  static MainMenuManager* Menus() {
    MainMenuManager* m = MainMenuManager::Instance.get();
    return m && m->isActiveAndEnabled() ? m : nullptr;
  }
  static bool Click(engine::Component* c) { return c && engine::ui::SimulateClick(c->gameObject()); }
  static bool Click(engine::GameObject* g) { return g && engine::ui::SimulateClick(*g); }
  /// The object at `path` under the classic menus' root ("Screens/Garage/Actions/BuyButton").
  static engine::GameObject* At(const std::string& path) {
    MainMenuManager* m = MainMenuManager::Instance.get();
    engine::Transform* t = m ? m->transform().Find(path) : nullptr;
    return t ? &t->gameObject() : nullptr;
  }
  template <class T>
  static T* Get(const std::string& path) {
    engine::GameObject* g = At(path);
    return g ? g->GetComponent<T>() : nullptr;
  }

  /// The hub's garage button: the classic menus come up on the garage.
  MainMenuManager* OpenGarage() {
    EXPECT_TRUE(Click(Hub() ? Hub()->garageBtn.get() : nullptr));
    EXPECT_TRUE(RunUntil([] { return Menus() != nullptr; }, 2));
    Frame();
    return Menus();
  }
  /// The back key goes down in one frame and up in the next.
  void PressBack() {
    engine::Input::SetKey(engine::KeyCode::Escape, true);
    Frame();
    engine::Input::SetKey(engine::KeyCode::Escape, false);
    Frame();
  }
  /// The host answers the last video request: watched to the end, or closed early.
  void AnswerVideo(bool watched) {
    host.Answer(*host.Last(), watched ? "callMsg" : "callFail", watched ? "ok" : "");
    Frame();
  }
  static int Shown(MainMenuManager* m) { return static_cast<int>(m->currentMenuName); }
  static bool Visible(MainMenuManager* m, MenuNames s) { return m->Menu(s) && m->Menu(s)->activeSelf(); }
  static bool Visible(MainMenuManager* m, SubMenuNames s) { return m->SubMenu(s) && m->SubMenu(s)->activeSelf(); }

  PlayerDataSerializeable& Data() { return PlayerDataController::Instance->playerData; }
  /// The record as the save file holds it.
  PlayerDataSerializeable Saved() {
    PlayerDataSerializeable out;
    std::string error;
    EXPECT_TRUE(record_file::Read(PlayerDataController::Instance->FilePath(), out, &error)) << error;
    return out;
  }
  /// The text of the label at `path` under the menus' root.
  static std::string TextAt(const std::string& path) {
    auto* t = Get<engine::ui::Text>(path);
    return t ? t->text : "<no text at " + path + ">";
  }

  std::vector<std::string> opened;
};

}  // namespace game::testing
