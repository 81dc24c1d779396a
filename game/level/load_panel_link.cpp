// The result and pause panels run their exits through the loading panel of the scene flow (see
// game/panels/loading_bar.h); the flow sits above them, so it hands its GoMain over when this module loads.
#include "game/level/load_panel.h"
#include "game/panels/loading_bar.h"

namespace game {
namespace {

const bool connected = [] {
  LoadingBar::Connect([](BasePanel& panel, std::function<void()> action) {
    if (auto* load = dynamic_cast<LoadPanel*>(&panel)) {
      load->GoMain(std::move(action));
      return;
    }
    engine::Debug::LogError("LoadingBar: \"" + panel.transform().path() + "\" is not a LoadPanel; going on at once");
    if (action) action();
  });
  return true;
}();

}  // namespace
}  // namespace game
