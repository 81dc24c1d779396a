#include "game/ui/blink_text.h"

#include "widget_fixture.h"

namespace game::testing {
namespace {

class BlinkTest : public WidgetTest {};

// Samples the target at points well inside each 0.3 s phase of a blink that started at time 0 (frames of 0.01 s;
// each wait may end up to one frame late, which the probes allow for), plus both sides of the first switch.
void ExpectBlinking(const engine::Component& target, const std::function<void(int frames)>& run) {
  struct Probe {
    int frame;  // hundredths of a second
    bool visible;
  };
  const Probe probes[] = {{0, true}, {28, true}, {32, false}, {45, false}, {75, true}, {105, false}, {135, true}};
  int now = 0;
  for (const Probe& p : probes) {
    run(p.frame - now);
    now = p.frame;
    EXPECT_EQ(target.enabled(), p.visible) << "at " << p.frame / 100.0 << " s";
  }
}

TEST_F(BlinkTest, TextAndPictureBlinkThreeTenthsOnThreeTenthsOff) {
  auto* textObj = Element("Caption");
  auto* text = textObj->AddComponent<engine::ui::Text>();
  auto* image = textObj->GetComponent<engine::ui::Image>();
  text->enabled(false);
  image->enabled(false);
  auto* blinkText = textObj->AddComponent<BlinkText>();
  blinkText->flashingText = text;
  auto* blinkImage = textObj->AddComponent<BlinkImage>();
  blinkImage->flashingText = image;
  // Both started with flashingText unset (AddComponent enables at once): re-enable now that it is set.
  blinkText->enabled(false);
  blinkText->enabled(true);
  blinkImage->enabled(false);
  blinkImage->enabled(true);
  ExpectBlinking(*text, [&](int frames) {
    for (int i = 0; i < frames; ++i) Frame(0.01);
    EXPECT_EQ(image->enabled(), text->enabled());
  });
}

TEST_F(BlinkTest, BlinkingHoldsWhilePausedAndRestartsVisibleWhenReEnabled) {
  auto* obj = Element("Badge");
  auto* image = obj->GetComponent<engine::ui::Image>();
  obj->SetActive(false);
  obj->AddComponent<BlinkImage>()->flashingText = image;
  obj->SetActive(true);
  rt.Advance(0.4, 0.05);
  ASSERT_FALSE(image->enabled());
  engine::Time::timeScale(0);
  rt.Advance(2.0, 0.05);
  EXPECT_FALSE(image->enabled()) << "game time stands still";
  engine::Time::timeScale(1);

  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_TRUE(image->enabled()) << "a fresh blink starts visible";
  ExpectBlinking(*image, [this](int frames) {
    for (int i = 0; i < frames; ++i) Frame(0.01);
  });
}

}  // namespace
}  // namespace game::testing
