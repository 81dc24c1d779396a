// The gift against the desktop host, as a player meets it: the video played to the end gives the third car, a video
// closed early only says how to earn it.
#include <gtest/gtest.h>

#include "game/rewards/summa_gift_panel.h"
#include "game/state/player_data_controller.h"
#include "hostapp/desktop_host.h"
#include "tests/game/panels/panels_fixture.h"

namespace game::testing {
namespace {

class DesktopHostGiftTest : public PanelTest {};

TEST_F(DesktopHostGiftTest, TheCarComesWithAVideoWatchedToTheEndOnly) {
  ASSERT_NE(engine::Instantiate(engine::Resources::Load("Prefabs/PlayerDataController")), nullptr);
  PlayerDataController::Instance->playerData.CarsList[2].isLocked = true;
  hostapp::DesktopHost::Settings s;
  s.video = hostapp::VideoMode::Interactive;
  s.videoSeconds = 3;
  s.configPath = "/nonexistent/vaulter-host.json";
  hostapp::DesktopHost desktop(s);
  SummaGiftPanel* gift = Open<SummaGiftPanel>();
  Run(0.8);
  ASSERT_TRUE(Click(gift->rewardBtn.get()));
  EXPECT_TRUE(desktop.videoPlaying());
  Run(1);
  desktop.CloseVideo();
  Run(0.2);
  EXPECT_TRUE(PlayerDataController::Instance->playerData.CarsList[2].isLocked);
  const auto toasts = desktop.toasts();
  EXPECT_TRUE(std::find(toasts.begin(), toasts.end(), "Watch videos to earn rewards") != toasts.end());
  ASSERT_TRUE(Click(gift->rewardBtn.get()));
  Run(3.5);
  EXPECT_FALSE(PlayerDataController::Instance->playerData.CarsList[2].isLocked);
  EXPECT_FALSE(gift->rewardBtn->interactable);
}

}  // namespace
}  // namespace game::testing
