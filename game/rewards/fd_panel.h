// Vaulter — the lucky bag: a tap-to-fill offer the host may ask for at any moment, over the hub or a running level.
//
// The game stands still while it is open (time scale 0; everything here runs on real time). One of four pictures is
// shown (lucky bag, treasure chest, balloon, shaker) with its prompt; each tap on the action button fills the bar by
// one step, and the bar drains by one step a second while the player waits. A full bar asks the host for a video
// ("ADShowVideo" "Random props") and closes the panel; a watched video pays one reward (LuckyReward). The close
// button appears after five seconds. Every way out sets the time scale back to 1 and removes the carrier ("FD").
#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/base_panel.h"

namespace game {

class FDPanel : public BasePanel {
 public:
  /// The four variant pictures (lucky bag, chest, balloon, shaker); each animates its first child.
  std::vector<engine::Ref<engine::GameObject>> FdTypeObj;
  engine::Ref<engine::ui::Button> closeBtn;
  /// The action button: one tap.
  engine::Ref<engine::ui::Button> openBtn;
  engine::Ref<engine::ui::Text> fdBtnText;
  /// The prompt.
  engine::Ref<engine::ui::Text> fdContext;
  /// Progress, 0 to 1.
  engine::Ref<engine::ui::Slider> fdSlider;
  /// Progress in taps.
  float btnNum = 0;
  /// Taps needed (3 … 7, drawn when the panel starts).
  int btnMax = 5;
  /// Seconds of real time before the close button shows.
  int closeBtnTime = 5;
  /// The variant shown, 0 … 3.
  int fdIndex = 0;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// One tap on the action button.
  void onBtn();
  /// Closes the panel.
  void onDele();
  /// Pays a random reward (after a watched video; uses nothing of the panel, which has closed by then).
  static void GetReward();

  engine::Routine ShowItem(int index);
  engine::Routine showBtns();
  engine::Routine ReduceProgress();

 private:
  void ShowProgress();
};

}  // namespace game
