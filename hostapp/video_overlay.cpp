/*
 * Plays a stand-alone countdown card in place of a video and reports how it ended. Create builds
 * the widgets and keeps references to the three that change; Update takes real time off
 * `remaining` and Refresh redraws them from it. Either the countdown or Close ends the run, and
 * done_ lets only the first of them report. The owner sets the two callbacks after Create and
 * removes the overlay itself, since nothing here destroys it.
 */
#include "hostapp/video_overlay.h"

#include <algorithm>
#include <cmath>

#include "hostapp/overlay_ui.h"

namespace hostapp {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using namespace overlay;

REFLECT(VideoOverlay, seconds, remaining);

std::string VideoOverlay::RewardCaption(const std::string& rewardType) {
  // The reward types the game asks for, named as a player reads them; a type of a later feature shows as it came.
  struct Name {
    const char *type, *zh, *en;
  };
  static const Name names[] = {
      {"Coins", "金币", "coins"},          {"Brawns", "体力", "stamina"},
      {"unLock", "解锁下一关", "the next level unlocked"}, {"FreeRetry", "免费复活", "a free revive"},
  };
  for (const Name& n : names)
    if (rewardType == n.type) return Pick(std::string("奖励：") + n.zh, std::string("Reward: ") + n.en);
  return Pick("奖励：" + rewardType, "Reward: " + rewardType);
}

VideoOverlay* VideoOverlay::Create(engine::Transform& canvas, const std::string& rewardType, float seconds) {
  GameObject* root = Fill(&canvas, "HostVideo");
  Plate(*root, Color{0.02f, 0.03f, 0.08f, 0.92f});  // swallows clicks meant for the game below

  GameObject* card = Centered(&root->transform(), "Card", {0, 10}, {760, 440});
  Card(*card, Color::FromHex("#1d2540"), 32);

  // A header row (countdown, title, close), the "screen", and the progress bar below it.
  GameObject* screen = Node(&card->transform(), "Screen", {0, 0}, {1, 1}, {0, -2}, {-48, -164});
  auto* screenImg = Card(*screen, Color::FromHex("#2f7de1"), 20, false);
  screenImg->raycastTarget = false;

  GameObject* spin = Centered(&screen->transform(), "Spinner", {0, 20}, {120, 120});
  auto* disc = Card(*spin, Color::FromHex("#ffb020"), 60, true);
  disc->shape = engine::ui::ImageShape::Circle;
  disc->raycastTarget = false;
  GameObject* play = Fill(&spin->transform(), "Play");
  Label(*play, "▶", 56, Color::white(), true);

  GameObject* caption = Node(&screen->transform(), "Caption", {0, 0}, {1, 0}, {0, 40}, {-40, 56});
  Label(*caption, RewardCaption(rewardType), 26, Color::white(), true);

  GameObject* title = Node(&card->transform(), "Title", {0, 1}, {1, 1}, {0, -42}, {-260, 48});
  Label(*title, Pick("奖励视频", "Reward video"), 28, Color::white(), true);

  GameObject* track = Node(&card->transform(), "Progress", {0, 0}, {1, 0}, {0, 52}, {-96, 18});
  Card(*track, Color{1, 1, 1, 0.15f}, 9, false)->raycastTarget = false;
  GameObject* fill = Fill(&track->transform(), "Fill");
  auto* fillImg = Card(*fill, Color::FromHex("#5ee06a"), 9, false);
  fillImg->raycastTarget = false;

  GameObject* badge = Node(&card->transform(), "Countdown", {0, 1}, {0, 1}, {52, -42}, {56, 56});
  auto* badgeImg = Card(*badge, Color::FromHex("#0e1428"), 28, false);
  badgeImg->shape = engine::ui::ImageShape::Circle;
  badgeImg->raycastTarget = false;
  GameObject* count = Fill(&badge->transform(), "Seconds");
  // The caption here is only a start value; the Refresh at the end of Create replaces it with the
  // real length.
  auto* countText = Label(*count, "5", 30, Color::FromHex("#ffd34d"), true);

  auto* overlayComp = root->AddComponent<VideoOverlay>();
  overlayComp->seconds = seconds;
  overlayComp->remaining = seconds;
  overlayComp->progressFill = fillImg;
  overlayComp->countdown = countText;
  overlayComp->spinner = spin->rectTransform();

  // The button holds a checked reference rather than a raw pointer, so a click arriving after the
  // overlay is gone does nothing.
  Ref<VideoOverlay> self(overlayComp);
  auto* close = TextButton(&card->transform(), "Close", "✕", {0, 0}, {56, 56}, Color::FromHex("#e5484d"),
                           [self] {
                             if (VideoOverlay* v = self.get()) v->Close();
                           });
  // TextButton centres what it makes, so the anchors move to the card's top right corner,
  // mirroring the countdown badge on the left.
  auto* closeRt = close->gameObject().rectTransform();
  closeRt->anchorMin = closeRt->anchorMax = {1, 1};
  closeRt->anchoredPosition = {-52, -42};

  GameObject* hint = Node(&root->transform(), "Hint", {0.5f, 0}, {0.5f, 0}, {0, 60}, {900, 40});
  Label(*hint, Pick("看完视频即可领取奖励，提前关闭将无法获得奖励", "Watch to the end to get the reward; closing early gives nothing"),
        22, Color{1, 1, 1, 0.8f});
  overlayComp->Refresh();
  return overlayComp;
}

void VideoOverlay::Update() {
  if (done_) return;
  remaining -= engine::Time::unscaledDeltaTime();
  if (remaining <= 0) {
    remaining = 0;
    // Set before the callback runs, so that a Close from inside it cannot report a second ending.
    done_ = true;
    Refresh();
    if (onFinished) {
      auto finished = onFinished;  // the owner destroys this overlay
      finished();
    }
    return;
  }
  Refresh();
}

void VideoOverlay::Close() {
  if (done_) return;
  done_ = true;
  if (onClosed) {
    // Called through a local copy, because the owner may destroy the overlay, and the member
    // function object with it, while the call is still running.
    auto closed = onClosed;
    closed();
  }
}

void VideoOverlay::Refresh() {
  // A length of zero counts as fully played, which avoids dividing by it. With 2 of 5 seconds left
  // the result is 0.6.
  float played = seconds > 0 ? 1.0f - remaining / seconds : 1.0f;
  if (auto* fill = progressFill.get()) {
    auto* rt = fill->gameObject().rectTransform();
    // The fill has no size of its own, so its right anchor alone sets the width as a share of the
    // track. The lower limit keeps a sliver of about 13 units visible at the start.
    rt->anchorMax = {std::clamp(played, 0.02f, 1.0f), 1};
  }
  // Rounded up, so 4.2 seconds left reads 5 and 0 appears only when the video is over.
  if (auto* text = countdown.get()) text->text = std::to_string(static_cast<int>(std::ceil(remaining)));
  if (auto* s = spinner.get()) {
    // Swings the scale between 0.94 and 1.06 about once a second, on real time like the countdown.
    float pulse = 1.0f + 0.06f * std::sin(engine::Time::realtimeSinceStartup() * 6.0f);
    s->localScale({pulse, pulse, 1});
  }
}

}  // namespace hostapp
