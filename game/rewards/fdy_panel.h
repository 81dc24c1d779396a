// Vaulter — the lucky-bag rain: a 20-second catching game the host may ask for at any moment.
//
// The game stands still while it is open (time scale 0; everything here runs on real time). An intro view comes
// first; its buttons open the rain view, where RainAnime drops bags. Catching btnMax of them asks the host for a
// video ("ADShowVideo" "Lucky bag rain") and closes the panel; a watched video pays one reward (LuckyReward). When
// the 20 seconds run out first, the panel closes without a reward. The close button appears after five seconds.
// Every way out sets the time scale back to 1, removes the falling bags and the carrier ("FDY").
#pragma once

#include <functional>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "game/rewards/rain_anime.h"
#include "game/ui/base_panel.h"

namespace game {

class FDYPanel : public BasePanel {
 public:
  /// The rain, inside the rain view.
  engine::Ref<RainAnime> rainAnime;
  /// The intro picture; its first child is animated.
  engine::Ref<engine::GameObject> fdItem;
  engine::Ref<engine::ui::Button> closeBtn;
  /// Both start the rain.
  engine::Ref<engine::ui::Button> openBtn;
  engine::Ref<engine::ui::Button> formBtn;
  /// The intro view and the rain view.
  engine::Ref<engine::GameObject> OpenForm;
  engine::Ref<engine::GameObject> FDYForm;
  /// Bags caught.
  int btnNum = 0;
  /// Catches needed (3 … 7, drawn when the panel starts).
  int btnMax = 5;
  /// Seconds of real time before the close button shows.
  int closeBtnTime = 5;

  void Init() override;
  void ShowPanel() override;
  void HidePanel(std::function<void()> cellBack) override;

  /// One bag caught.
  void OnBtnClick();
  /// Removes every bag and closes the panel.
  void onDele();
  /// Pays a random reward (after a watched video; uses nothing of the panel, which has closed by then).
  static void GetReward();
  /// Opens the rain view.
  void StartRain();

  engine::Routine ShowItem();
  engine::Routine showBtns();
};

}  // namespace game
