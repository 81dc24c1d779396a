/*
 * Drives the ADCanvasInfo card with adverts sent as host messages, then checks what ends up on
 * screen and what is reported back. Each test works on a card built from the UI/ADCanvasInfo
 * template, sends a record through callNaviteData, waits for the pictures where it needs them, and
 * reads the card's fields next to Reports(). Recorded host calls pile up between steps, so they
 * are cleared right before the action being measured. Later tests cover adverts that overlap,
 * views that come and go, and canvas scaling by screen shape.
 */
#include "game/host/ad_canvas_info.h"
#include "game/host/native_ad_view.h"

#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "native_ad_fixture.h"

namespace game::testing {
namespace {

using engine::Json;

// An empty reference counts as inactive, so a group the card does not hold reads like a hidden one
// instead of being dereferenced.
bool Active(const engine::Ref<engine::GameObject>& g) { return g && g->activeSelf(); }

class ADCanvasInfoTest : public NativeAdTest {
 protected:
  // A fatal failure in SetUp makes gtest skip the test body, so the tests can use card without
  // checking it for null. The frame lets the new card start before an advert arrives.
  void SetUp() override {
    NativeAdTest::SetUp();
    card = Instantiate<ADCanvasInfo>("UI/ADCanvasInfo");
    ASSERT_TRUE(card);
    Frame();
  }
  ADCanvasInfo* card = nullptr;
};

TEST_F(ADCanvasInfoTest, CreativeTypesAndTheirPictures) {
  const std::string a = "UI/Sprites/menus/promo_1.png", b = "UI/Sprites/menus/promo_2.png",
                    c = "UI/Sprites/menus/promo_3.png";
  enum Group { None, Big, Small, Three, Video };
  struct Case {
    int creativeType;
    std::vector<std::string> pictures;  // resource paths; "" is an empty address
    bool shown;                         // card shown and reported
    Group group;
  };
  // The rows pin down when a missing picture blocks an advert. Types 2, 3, 8 and 109 stay hidden
  // without a usable address, while 7 and 107 still open the small group, only with no sprite.
  // Types 5 and 42 show the card with no picture group at all.
  const std::vector<Case> cases = {
      {3, {a}, true, Big},        {103, {a}, true, Big},    {3, {""}, false, None},    {2, {}, false, None},
      {6, {a}, true, Video},      {109, {}, false, None},   {7, {a}, true, Small},     {7, {""}, true, Small},
      {107, {}, true, Small},     {8, {a, b, c}, true, Three}, {8, {}, false, None}, {5, {}, true, None},
      {42, {a}, true, None},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("creativeType " + std::to_string(k.creativeType) + " with " + std::to_string(k.pictures.size()) +
                 " address(es)");
    // Closing first keeps the previous row's card from satisfying or spoiling this one. The calls
    // are cleared after the close, not before it, so that nothing the close reports is counted.
    card->onCallNativeClose();
    host.ClearCalls();
    std::vector<std::string> urls;
    // Blank entries bypass Url(), so the record carries a list with one empty address, which is a
    // different case from an empty list.
    for (auto& p : k.pictures) urls.push_back(p.empty() ? "" : Url(p));
    SendAd("callNaviteData", AdRecord(k.creativeType, urls));
    WaitForPictures();
    EXPECT_EQ(Active(card->NativeAd), k.shown);
    // The whole list is compared: a hidden card must report nothing whatever, and a shown one must
    // report exactly once.
    EXPECT_EQ(Reports(), k.shown ? std::vector<std::string>{"reportAdShow ad-7"} : std::vector<std::string>{});
    EXPECT_EQ(Active(card->AdImageGroup), k.group == Big);
    EXPECT_EQ(Active(card->AdSmallGroup), k.group == Small);
    EXPECT_EQ(Active(card->AdThreeGroup), k.group == Three);
    EXPECT_EQ(Active(card->AdVideoGroup), k.group == Video);
    // Title and button text are expected in each row, even where the card stays hidden, so these
    // checks do not depend on k.shown.
    EXPECT_EQ(card->AdTitle->text, "Sky Circuit");
    EXPECT_EQ(card->AdBtnText->text, "Race");
    // Real pictures landed where the layout shows them.
    if (k.group == Big) EXPECT_TRUE(card->AdImage->sprite);
    if (k.group == Video) EXPECT_TRUE(card->Advideo->sprite);
    // The sprite has to agree with the address: type 7 with a real picture expects one, type 7
    // with "" and type 107 with no list expect none. The size is tested first so that an empty
    // list is not indexed.
    if (k.group == Small) EXPECT_EQ(static_cast<bool>(card->AdSmallImage->sprite), !k.pictures.empty() && !k.pictures[0].empty());
    if (k.group == Three) {
      // Fatal on purpose: with fewer than three images the loop below would still pass while
      // checking less.
      ASSERT_EQ(card->AdThreeImages.size(), 3u);
      for (auto& img : card->AdThreeImages) EXPECT_TRUE(img->sprite);
      // The group object has an Image of its own, which must be filled besides the three in the
      // list.
      EXPECT_TRUE(card->AdThreeGroup->GetComponent<engine::ui::Image>()->sprite);
    }
  }
}

TEST_F(ADCanvasInfoTest, CloseButtonFollowsTheHostAndPressesReport) {
  Json record = AdRecord(7, {Url("UI/Sprites/menus/promo_1.png")});
  struct Case {
    bool closeBgBtn, isTextBtn, isTest;
  };
  // The two press flags are on in different cases, so a click report can be traced to the one flag
  // that is set. The second record arrives while the card is still open from the first.
  for (const Case& k : {Case{true, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(std::string("closeBgBtn ") + (k.closeBgBtn ? "on" : "off"));
    record["config"]["closeBgBtn"] = k.closeBgBtn;
    record["config"]["isTextBtn"] = k.isTextBtn;
    record["config"]["isTest"] = k.isTest;
    SendAd("callNaviteData", record);
    engine::RectTransform* close = card->AdCloseBtn->gameObject().rectTransform();
    EXPECT_EQ(close->sizeDelta, (engine::Vector2{40, 30}));
    EXPECT_EQ(close->anchoredPosition, (engine::Vector2{-20, -24}));
    engine::Color color = card->AdCloseBtn->GetComponent<engine::ui::Image>()->color;
    // Only the alpha follows isTest: 120 / 255 is about 0.47, so the hit area can be seen for a
    // test record and is fully transparent otherwise. Green stays at full strength in both cases.
    EXPECT_FLOAT_EQ(color.a, k.isTest ? 120 / 255.0f : 0.0f);
    EXPECT_FLOAT_EQ(color.g, 1.0f);

    host.ClearCalls();
    // The close background is the plate around the hit area (its centre lies under the hit area here).
    card->AdCloseIcon->onClick.Invoke();
    EXPECT_TRUE(Active(card->NativeAd)) << "the close background never closes";
    ASSERT_TRUE(engine::ui::SimulateClick(card->AdTitle->gameObject().transform().parent()->gameObject()));
    // The list covers both presses above, because the calls were cleared before the first of them.
    // Each flag adds one reportAdClick, so both cases expect exactly one entry, and a second would
    // mean that a press ignored its flag.
    std::vector<std::string> expected;
    if (k.closeBgBtn) expected.push_back("reportAdClick ad-7");
    if (k.isTextBtn) expected.push_back("reportAdClick ad-7");
    EXPECT_EQ(Reports(), expected);
    host.ClearCalls();
    // The button press and the direct download call together give one click and one download, in
    // that order, whichever of the two flags is on.
    ASSERT_TRUE(engine::ui::SimulateClick(card->AdBtn->gameObject()));
    card->onNativeDownload();
    EXPECT_EQ(Reports(), (std::vector<std::string>{"reportAdClick ad-7", "startDownload ad-7"}));
  }
}

TEST_F(ADCanvasInfoTest, ClosedByThePlayerOrByTheHost) {
  SendAd("callNaviteData", AdRecord(5, {}, ""));  // an advert without an id
  ASSERT_TRUE(Active(card->NativeAd));
  host.ClearCalls();
  card->clickNativeBtn();
  card->onNativeDownload();
  EXPECT_TRUE(Reports().empty()) << "presses are reported only with an id";
  ASSERT_TRUE(engine::ui::SimulateClick(card->AdCloseBtn->gameObject()));
  EXPECT_FALSE(Active(card->NativeAd));
  // The empty id leaves the text ending in the space that separates method and id.
  EXPECT_EQ(Reports(), (std::vector<std::string>{"reportAdclose "})) << "the close is reported even without an id";

  SendAd("callNaviteData", AdRecord(3, {Url("UI/Sprites/menus/promo_1.png")}));
  WaitForPictures();
  // The picture must have landed before the hide, or the check that the hide empties the card
  // would prove nothing.
  ASSERT_TRUE(card->AdImage->sprite);
  host.ClearCalls();
  host.Send("hideNavite", "");
  Frame();
  EXPECT_FALSE(Active(card->NativeAd));
  EXPECT_FALSE(card->AdImage->sprite) << "the host's hide empties the card";
  EXPECT_TRUE(Reports().empty()) << "the host's hide is not reported";
}

TEST_F(ADCanvasInfoTest, RecordsThatShowNothing) {
  // A good advert is left on screen first, so the bad records below arrive over a filled card and
  // their effect on it can be seen.
  SendAd("callNaviteData", AdRecord(3, {Url("UI/Sprites/menus/promo_1.png")}));
  ASSERT_TRUE(Active(card->NativeAd));
  struct Case {
    const char* what;
    std::string text;
    const char* logged;
  };
  Json notOk = AdRecord(5, {});
  notOk["code"] = 404;
  Json noAds = AdRecord(5, {});
  noAds["adList"] = Json::array();
  Json badType = AdRecord(5, {});
  // The quoted "3" holds a valid type number, but text is not converted, and the log must name the
  // exact path of the field.
  badType["adList"][0]["creativeType"] = "3";
  const std::vector<Case> cases = {
      {"code 404", notOk.dump(), ""},
      {"empty list", noAds.dump(), ""},
      {"a number as text", badType.dump(), "adList[0].creativeType: expected a whole number, got \"3\""},
      {"not JSON", "{broken", "原生加载失败"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // A fresh capture for each case, so a line logged for an earlier record cannot satisfy a later
    // one.
    engine::Debug::Capture log;
    host.ClearCalls();
    host.Send("callNaviteData", k.text);
    Frame();
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(log.Contains(k.logged));
  }
  // A code other than 200 leaves the card on screen but empty.
  EXPECT_TRUE(Active(card->NativeAd));
  // Checked after all four records: what the first one emptied must stay empty through the other
  // three.
  EXPECT_EQ(card->AdTitle->text, "");
  EXPECT_FALSE(Active(card->AdImageGroup));
}

TEST_F(ADCanvasInfoTest, APictureOfAReplacedAdvertIsDropped) {
  // Two adverts in a row: the first one's picture may finish last, but only the second's lands.
  SendAd("callNaviteData", AdRecord(3, {Url("UI/Sprites/menus/promo_1.png")}, "first"));
  // Sent without waiting in between, so the first download may still be running when the second
  // advert takes over the slot.
  SendAd("callNaviteData", AdRecord(3, {Url("UI/Sprites/logo/app_icon.png")}, "second"));
  WaitForPictures();
  ASSERT_TRUE(card->AdImage->sprite);
  auto icon = engine::files::Read(std::string(VAULTER_ASSET_DIR) + "/UI/Sprites/logo/app_icon.png");
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  ASSERT_TRUE(engine::WebPictures::Decode(*icon, 4096, &w, &h, &px, nullptr));
  // A sprite being present would not tell the two adverts apart, so the width and the pixels are
  // compared with the second picture, decoded straight from its file.
  EXPECT_EQ(card->AdImage->sprite->textureWidth(), w);
  EXPECT_EQ(card->AdImage->sprite->pixels(), px);
  EXPECT_EQ(card->adId, "second");
}

TEST_F(ADCanvasInfoTest, NoSlotIsRememberedOnceItsPictureIsInOrItIsCleared) {
  // Views come with every scene and every advert clears its slots: over a long session none of that may pile up.
  // (Counted from here: a download an earlier test's world ended without is still on its way.)
  const size_t before = native_ad::PicturesAwaited();
  // Five adverts in turn load into the same slot, each one waited for, so each should leave no
  // entry behind.
  for (int i = 0; i < 5; ++i) {
    SendAd("callNaviteData", AdRecord(3, {Url("UI/Sprites/menus/promo_1.png")}, "ad-" + std::to_string(i)));
    WaitForPictures();
  }
  ASSERT_TRUE(card->AdImage->sprite);
  for (int i = 0; i < 50; ++i) {
    auto* other = Instantiate<ADCanvasInfo>("UI/ADCanvasInfo");
    ASSERT_TRUE(other);
    Frame();
    // The record has no pictures and arrives while the extra view is alive, so that view's slots
    // are cleared shortly before it is destroyed.
    SendAd("callNaviteData", AdRecord(1, {}, "empty"));
    engine::Destroy(&other->gameObject());
    Frame();
  }
  // Compared with the count taken at the start rather than with zero, since downloads from earlier
  // tests may be part of it.
  EXPECT_EQ(native_ad::PicturesAwaited(), before);
}

TEST_F(ADCanvasInfoTest, CanvasFollowsTheScreenShape) {
  struct Case {
    engine::Vector2 screen, reference;
    float match;
  };
  for (const Case& k : {Case{{1920, 1080}, {1024, 576}, 1}, Case{{720, 1280}, {576, 1024}, 0}}) {
    // The size is set before a new card is built, and the fixture's own card is left out, because
    // the scaler must come from a card that started under this shape. Landscape expects 1024 by
    // 576 with match 1, portrait the swapped sides with match 0.
    engine::Input::SetScreenSize(k.screen);
    ADCanvasInfo* other = Instantiate<ADCanvasInfo>("UI/ADCanvasInfo");
    Frame();
    auto* scaler = other->GetComponent<engine::ui::CanvasScaler>();
    EXPECT_EQ(scaler->referenceResolution, k.reference);
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, k.match);
  }
}

}  // namespace
}  // namespace game::testing
