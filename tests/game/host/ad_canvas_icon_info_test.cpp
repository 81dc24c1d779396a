/*
 * Checks the icon ad from the host's message to the reports that go back. The placement rule is
 * tested directly on a bare rectangle; the other tests create the view from its template, send it
 * ad records and look at its groups, pictures and texts. Pictures land some time after the record,
 * so tests that look at sprites wait for them first. Several tests clear the recorded host calls
 * midway, so that their last check covers just the step before it.
 */
#include "game/host/ad_canvas_icon_info.h"

#include "engine/ui/event_system.h"
#include "native_ad_fixture.h"

namespace game::testing {
namespace {

using engine::Json;
using engine::Vector2;

// An empty reference counts as inactive, so a missing part fails an expectation instead of
// crashing the test.
bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

TEST(PositionAssay, AnchorsToAnEdgeAndStaysOnScreen) {
  engine::Runtime rt;
  engine::Input::SetScreenSize({1280, 720});
  struct Case {
    const char* horizontal;
    const char* vertical;
    int h, v;
    Vector2 anchor, position;
  };
  // The icon is 100 by 50, so its centre sits half of that plus the offset in from the edge: right
  // 20 gives -(50 + 20) = -70, top 10 gives -(25 + 10) = -35. Centre and middle take the offsets
  // as they are, and so does a name that is not matched.
  const std::vector<Case> cases = {
      {"right", "top", 20, 10, {1, 1}, {-70, -35}},
      {"left", "bottom", 20, 10, {0, 0}, {70, 35}},
      {"centre", "middle", 20, 10, {0.5f, 0.5f}, {20, 10}},
      {"Left", "TOP", 5, 5, {0.5f, 0.5f}, {5, 5}},                 // names match exactly
      {"left", "top", 5000, 0, {0, 1}, {1280 - 50, -25}},           // clamped to W - hw
      {"right", "bottom", 5000, 3000, {1, 0}, {-(1280 - 50), 720 - 25}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.horizontal) + "/" + k.vertical);
    engine::GameObject* g = engine::GameObject::Create("Icon", true);
    engine::RectTransform& r = *g->rectTransform();
    // The size has to be set before the call, because half of it goes into the position.
    r.sizeDelta = {100, 50};
    MirvelIconAd p;
    p.horizontal = k.horizontal;
    p.vertical = k.vertical;
    p.horizontal_num = k.h;
    p.vertical_num = k.v;
    ADCanvasIconInfo::positionAssay(r, p);
    EXPECT_EQ(r.anchorMin, k.anchor);
    EXPECT_EQ(r.anchorMax, k.anchor);
    EXPECT_EQ(r.anchoredPosition, k.position);
  }
}

class ADCanvasIconInfoTest : public NativeAdTest {
 protected:
  void SetUp() override {
    NativeAdTest::SetUp();
    view = Instantiate<ADCanvasIconInfo>("UI/ADCanvasIconInfo");
    ASSERT_TRUE(view);
    // One frame for the new view before the first message reaches it.
    Frame();
  }
  // Type 2 brings up the mini icon and type 1 the card. The corner is left and top, 12 across and
  // 8 down, which the mini icon's expected position uses again.
  Json Icon(int type, std::vector<std::string> urls, std::string icon) {
    Json r = AdRecord(3, std::move(urls), "icon-1");
    r["adList"][0]["icon"] = icon;
    r["icon"] = {{"type", type}, {"horizontal", "left"}, {"vertical", "top"}, {"horizontal_num", 12},
                 {"vertical_num", 8}};
    return r;
  }
  // Not an owner: it dangles once a test destroys the view's object.
  ADCanvasIconInfo* view = nullptr;
};

TEST_F(ADCanvasIconInfoTest, MiniIconTakesTheIconPictureOrElseTheFirst) {
  const std::string first = "UI/Sprites/menus/promo_1.png", icon = "UI/Sprites/logo/app_icon.png";
  struct Case {
    std::string icon;
    std::string expected;  // the picture that lands
  };
  for (const Case& k : {Case{icon, icon}, Case{"", first}}) {
    SCOPED_TRACE("icon address \"" + k.icon + "\"");
    // Without this the second round would also find the first round's show report.
    host.ClearCalls();
    // An empty address stays empty instead of going through Url, since emptiness is what makes the
    // view fall back to the first picture.
    SendAd("callIconNaviteData", Icon(2, {Url(first)}, k.icon.empty() ? "" : Url(k.icon)));
    WaitForPictures();
    EXPECT_TRUE(Active(view->Icon_NativeGroup));
    EXPECT_TRUE(Active(view->Icon_miniAD));
    EXPECT_FALSE(Active(view->Icon_NativeAd));
    ASSERT_TRUE(view->Icon_miniAdImage->sprite);
    // The expected file is decoded here too and compared pixel by pixel, which proves which
    // picture landed, not just that one did.
    auto bytes = engine::files::Read(std::string(VAULTER_ASSET_DIR) + "/" + k.expected);
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    ASSERT_TRUE(engine::WebPictures::Decode(*bytes, 4096, &w, &h, &px, nullptr));
    EXPECT_EQ(view->Icon_miniAdImage->sprite->pixels(), px);
    EXPECT_EQ(view->Icon_miniAdCloseBtn->gameObject().rectTransform()->sizeDelta, (Vector2{40, 30}));
    engine::RectTransform* mini = view->Icon_miniAD->rectTransform();
    EXPECT_EQ(mini->anchorMin, (Vector2{0, 1}));
    // The same rule as in the placement test, with the size taken from the template: half the
    // width plus 12, and half the height plus 8 downwards.
    EXPECT_EQ(mini->anchoredPosition, (Vector2{mini->rect().width / 2 + 12, -(mini->rect().height / 2 + 8)}));
    EXPECT_EQ(Reports(), (std::vector<std::string>{"icon_reportAdShow icon-1"}));
  }
}

TEST_F(ADCanvasIconInfoTest, IconCardShowsOnlyTheFirstOfThreePictures) {
  SendAd("callIconNaviteData",
         [&] {
           Json r = Icon(1, {Url("UI/Sprites/cars/car_1.png"), Url("UI/Sprites/cars/car_2.png")}, "");
           // With this value the card shows its three-picture group. Two addresses are sent, yet
           // the group has a single image slot.
           r["adList"][0]["creativeType"] = 8;
           return r;
         }());
  WaitForPictures();
  EXPECT_TRUE(Active(view->Icon_NativeAd));
  EXPECT_FALSE(Active(view->Icon_miniAD));
  EXPECT_TRUE(Active(view->Icon_AdThreeGroup));
  ASSERT_EQ(view->Icon_AdThreeImages.size(), 1u);
  EXPECT_TRUE(view->Icon_AdThreeImages[0]->sprite);
  EXPECT_EQ(view->Icon_AdTitle->text, "Sky Circuit");
  EXPECT_EQ(view->Icon_AdSourceText->text, "Vaulter");
}

TEST_F(ADCanvasIconInfoTest, HostShowsHidesAndClosesThePlayerCloses) {
  SendAd("callIconNaviteData", Icon(2, {Url("UI/Sprites/cars/car_1.png")}, ""));
  struct Step {
    const char* method;
    const char* arg;
    bool groupActive;
  };
  // Only the exact word "true" shows the group; "True" hides it. That step follows a "true", so
  // the change can be seen.
  for (const Step& s : {Step{"IconSetActive", "false", false}, Step{"IconSetActive", "true", true},
                        Step{"IconSetActive", "True", false}, Step{"IconSetActive", "true", true}}) {
    host.Send(s.method, s.arg);
    Frame();
    EXPECT_EQ(Active(view->Icon_NativeGroup), s.groupActive) << s.method << " " << s.arg;
  }
  host.ClearCalls();
  host.Send("hideIconNavite", "");
  Frame();
  EXPECT_FALSE(Active(view->Icon_NativeGroup));
  // Hiding by the host is not reported, unlike the player's close below.
  EXPECT_TRUE(Reports().empty());

  SendAd("callIconNaviteData", Icon(2, {Url("UI/Sprites/cars/car_1.png")}, ""));
  // Drops whatever sending the ad recorded, leaving just the click and the close to compare, in
  // that order.
  host.ClearCalls();
  ASSERT_TRUE(engine::ui::SimulateClick(*view->Icon_miniAD));
  ASSERT_TRUE(engine::ui::SimulateClick(view->Icon_miniAdCloseBtn->gameObject()));
  // No frame runs in between: the click on the close button hides the group at once.
  EXPECT_FALSE(Active(view->Icon_NativeGroup));
  EXPECT_EQ(Reports(), (std::vector<std::string>{"icon_reportAdClick icon-1", "icon_reportAdclose icon-1"}));
}

TEST_F(ADCanvasIconInfoTest, WithoutALiveViewTheReceiverSaysSo) {
  engine::Destroy(&view->gameObject());
  // The frame lets the destruction finish, so that the messages below find no view.
  Frame();
  engine::Debug::Capture log;
  host.Send("callIconNaviteData", Icon(2, {}, "").dump());
  host.Send("hideIconNavite", "");
  Frame();
  // Neither text contains the other, so one warning cannot satisfy both checks.
  EXPECT_TRUE(log.Contains("请添加广告预制体"));
  EXPECT_TRUE(log.Contains("请添加ICON广告预制体"));
}

}  // namespace
}  // namespace game::testing
