#include "game/level/screen_shot_taker.h"

#include "engine/render/window.h"

namespace game {

REFLECT(ScreenShotTaker);

std::string ScreenShotTaker::ScreenshotPath() {
  return engine::Application::persistentDataPath() + "/" + engine::DateTime::Now().ToString("yyyy-MM-dd_HH-mm-ss") +
         ".png";
}

void ScreenShotTaker::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::P)) engine::Time::timeScale(kPausedScale);
  if (engine::Input::GetKeyDown(engine::KeyCode::R)) engine::Time::timeScale(1);
  if (engine::Input::GetKeyDown(engine::KeyCode::S)) {
    const std::string path = ScreenshotPath();
    // The window grabs the frame as it is shown; it has no larger-than-screen capture, so the shot is screen-sized.
    if (engine::Window* window = engine::Window::Current()) {
      window->RequestScreenshot(path);
      engine::Debug::Log("ScreenShotTaker: " + path);
    } else {
      engine::Debug::LogWarning("ScreenShotTaker: no window to take a screenshot of");
    }
  }
}

}  // namespace game
