/*
 * Checks the button effects: a swell under the pointer, a rocking tilt, and the forwarding of
 * pointer events to listeners. The tests send simulated pointer input, step frames and read the
 * resulting transform or the recorded events. The two animation tests set the time scale to 0, so
 * they pass only if the effects run on real time.
 */
#include "game/ui/button_anime.h"

#include "game/ui/ad_btn_anime.h"
#include "game/ui/game_button.h"
#include "widget_fixture.h"

namespace game::testing {
namespace {

class EffectsTest : public WidgetTest {};

TEST_F(EffectsTest, ButtonSwellsUnderThePointerEvenWhilePaused) {
  auto* button = Element("Play");
  button->transform().localScale({2, 2, 2});
  button->AddComponent<ButtonAnime>();
  Frame();  // Start: the rest scale is read now
  engine::Time::timeScale(0);
  struct Step {
    const char* what;
    std::function<void()> act;
    float scale;
  };
  // The steps build on each other's pointer state and must keep this order. The rest scale is 2,
  // so the swollen size is 2 × 1.15 = 2.3, and a release returns to 2 even with the pointer still
  // over the button.
  const Step steps[] = {
      {"pointer enters", [] { engine::ui::PointerMove(kCentre); }, 2 * 1.15f},
      {"pointer leaves", [] { engine::ui::PointerMove({10, 10}); }, 2},
      {"pointer presses", [] { engine::ui::PointerMove(kCentre); engine::ui::PointerDown(kCentre); }, 2 * 1.15f},
      {"pointer releases", [] { engine::ui::PointerUp(kCentre); }, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    Run(0.3);
    EXPECT_NEAR(button->transform().localScale().x, s.scale, 1e-4f);
  }
}

TEST_F(EffectsTest, AdButtonRocksToTwentyDegreesAndBackOnRealTime) {
  auto* ad = Element("AdButton");
  ad->AddComponent<AdBtnAnime>()->fadeTime = 0.5f;
  engine::Time::timeScale(0);
  Frame();
  struct Probe {
    double after;
    float angle;
  };
  // Time adds up across the probes: 20 degrees at 0.5 s, 0 at 1.0 s, 10 at 1.25 s, 20 at 1.5 s and
  // 0 at 2.0 s.
  for (Probe p : {Probe{0.5, 20}, Probe{0.5, 0}, Probe{0.25, 10}, Probe{0.25, 20}, Probe{0.5, 0}}) {
    Run(p.after);
    float z = ad->transform().eulerAngles().z;
    // Euler angles may be reported from 0 to 360, so 359 becomes -1 and compares as close to 0.
    if (z > 180) z -= 360;
    EXPECT_NEAR(z, p.angle, 1.0f) << "within a frame of the tilt";
  }
}

TEST_F(EffectsTest, GameButtonForwardsDownUpAndEnter) {
  auto* g = Element("Gas");
  auto* button = g->AddComponent<GameButton>();
  std::vector<std::string> got;
  button->onPointerDown.AddListener([&] { got.push_back("down"); });
  button->onPointerUp.AddListener([&] { got.push_back("up"); });
  button->onPointerEnter.AddListener([&] { got.push_back("enter"); });
  engine::ui::PointerMove(kCentre);
  engine::ui::PointerDown(kCentre);
  engine::ui::PointerUp(kCentre);
  EXPECT_EQ(got, (std::vector<std::string>{"enter", "down", "up"}));

  auto* quiet = Element("Brake")->AddComponent<GameButton>();
  quiet->transform().localPosition({0, 200, 0});
  EXPECT_NO_THROW(engine::ui::SimulateClick(quiet->gameObject())) << "events without listeners do nothing";
}

}  // namespace
}  // namespace game::testing
