// Vaulter — the nine-grid lottery: nine covered boxes, each hiding a fixed reward.
//
// A draw opens one still-covered box at random, pays its reward at once and shows it in the reward notice. Each
// opening of the panel with 8 or 9 boxes covered allows two free draws; every other draw costs a rewarded video.
// Opened boxes stay open for good ("GirdBox0" … "GirdBox8" = 1), so nine draws pay 3000 coins and 10 stamina in all:
//
//   box     0     1    2     3    4     5    6     7    8
//   reward  100c  1s   200c  2s   300c  3s   400c  4s   2000c      (c coins, s stamina)
#pragma once

#include <functional>
#include <vector>

#include "engine/core/core.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/rewards/gird_img.h"
#include "game/rewards/gird_item.h"
#include "game/ui/base_panel.h"

namespace game {

class GirdPanel : public BasePanel {
 public:
  static constexpr int kBoxes = 9;

  engine::Ref<engine::ui::Button> closeBtn;
  /// Draw for a rewarded video.
  engine::Ref<engine::ui::Button> openBtn;
  /// Free draw.
  engine::Ref<engine::ui::Button> freeBtn;
  /// The nine covers; entry k has id k.
  std::vector<engine::Ref<GirdItem>> Items;
  /// The nine reward pictures; entry k has id k.
  std::vector<engine::Ref<GirdImg>> imgs;
  /// Element 0: coins; element 1: stamina.
  std::vector<engine::ui::SpritePtr> sprites;
  /// Boxes still covered.
  std::vector<int> dwIds{0, 1, 2, 3, 4, 5, 6, 7, 8};
  /// Free draws used since this panel opened.
  int drawCount = 0;
  /// Free draws allowed per opening.
  int drawLimitCount = 2;

  void Init() override;
  void ShowPanel() override;

  /// The stamina picture for kind 2, the coin picture for any other kind.
  engine::ui::SpritePtr GetImg(int type) const;
  /// Reward kind of a box: 2 (stamina) for 1, 3, 5, 7; 1 (coins) for the rest.
  static int GetDrawType(int dwId);
  /// What box `dwId` pays (coins or stamina points).
  static int GetDrawCount(int dwId);

  /// A free draw.
  void DrawBox();
  /// A draw for a rewarded video.
  void AdDrawBox();
  /// Pays box `dwId`, records it as opened and shows the reward notice.
  void OnDraw(int dwId);

 private:
  /// A random covered box opened, paid and shown.
  void OpenRandomBox();
};

}  // namespace game
