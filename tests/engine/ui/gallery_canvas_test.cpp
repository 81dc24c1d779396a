// The UI of the gallery scene: it loads, its texts fit their boxes, its cards do not overlap, its controls work.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Loads the canvas of the gallery scene from its JSON file into a live UI and checks it as a user
// would meet it: text sizes, card placement, working controls and the variety of widgets. Setup
// parses the scene, picks out the canvas node, instantiates it under a wrapper object and runs one
// frame; the tests then work on that canvas. Objects are looked up by paths relative to the
// canvas, so renaming or moving one in the scene means changing its path here too. A fatal
// assertion during setup keeps the test body from running.
class GalleryCanvasTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    const std::string file = std::string(VAULTER_ASSET_DIR) + "/scenes/Gallery.json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    std::stringstream ss;
    ss << in.rdbuf();
    Json scene = Json::parse(ss.str());
    Json canvasNode;
    // The search does not stop at a match, so with several objects of that name the last one would
    // be used. Objects without a name compare as empty and are passed over.
    for (const auto& o : scene["objects"])
      if (o.value("name", "") == "Canvas") canvasNode = o;
    ASSERT_FALSE(canvasNode.is_null()) << "the gallery has no Canvas object";
    // Paths in a scene start with the root object's name: give the canvas a parent so they resolve the same way.
    Json wrapper = {{"name", "Scene"}, {"children", Json::array({canvasNode})}};
    GameObject* root = InstantiateNode(wrapper, file, nullptr, false);
    ASSERT_NE(root, nullptr);
    canvas = &root->transform().GetChild(0)->gameObject();
    rt->RunFrame(0.016);
  }
  GameObject* Find(const std::string& path) {
    Transform* t = canvas->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
  GameObject* canvas = nullptr;
};

TEST_F(GalleryCanvasTest, TextsFitTheirBoxes) {
  if (!Font::Default().available()) GTEST_SKIP() << "no font installed";
  auto texts = canvas->GetComponentsInChildren<Text>();
  // Without a minimum count, a canvas that loaded with no texts would pass, since the loop would
  // check nothing.
  ASSERT_GT(texts.size(), 10u);
  for (Text* t : texts) {
    SCOPED_TRACE(t->transform().path() + ": " + t->text);
    const TextLayout& l = t->layout();
    Rect box = t->gameObject().rectTransform()->rect();
    // Checked apart from the sizes, because text that was cut short could fit its box and still be
    // incomplete.
    EXPECT_FALSE(l.truncated);
    EXPECT_LE(l.width, box.width + 0.5f);
    EXPECT_LE(l.height, box.height + 0.5f);
  }
}

TEST_F(GalleryCanvasTest, CardsDoNotOverlapAndHoldTheirContent) {
  std::vector<GameObject*> cards;
  // Every direct child of the canvas counts as a card, so a full-screen background placed there
  // would be reported as overlapping the others.
  for (Transform* t : canvas->transform().children()) cards.push_back(&t->gameObject());
  ASSERT_GE(cards.size(), 4u);
  for (size_t i = 0; i < cards.size(); ++i)
    for (size_t j = i + 1; j < cards.size(); ++j) {
      Rect a = ScreenRect(*cards[i]->rectTransform()), b = ScreenRect(*cards[j]->rectTransform());
      // Strict comparisons let cards share an edge: spans 0 to 100 and 100 to 200 do not overlap,
      // since 100 < 100 is false.
      bool overlap = a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
      EXPECT_FALSE(overlap) << cards[i]->name() << " and " << cards[j]->name();
    }
  for (GameObject* card : cards) {
    Rect outer = ScreenRect(*card->rectTransform());
    EXPECT_GE(outer.xMin(), 0);
    EXPECT_LE(outer.xMax(), 1280);
    EXPECT_GE(outer.yMin(), 0);
    EXPECT_LE(outer.yMax(), 720);
    // A std::function, so that the lambda can call itself by name. Every descendant is compared
    // with the card's outer rectangle and not with its direct parent. A masked object is still
    // checked by its parent's loop; only its children are skipped.
    std::function<void(Transform&)> walk = [&](Transform& t) {
      if (t.gameObject().GetComponent<RectMask2D>()) return;  // scrolled content may lie outside: it is clipped
      for (Transform* c : t.children()) {
        Rect r = ScreenRect(*c->gameObject().rectTransform());
        EXPECT_TRUE(r.xMin() >= outer.xMin() - 0.5f && r.xMax() <= outer.xMax() + 0.5f &&
                    r.yMin() >= outer.yMin() - 0.5f && r.yMax() <= outer.yMax() + 0.5f)
            << c->path() << " sticks out of " << card->name();
        walk(*c);
      }
    };
    walk(card->transform());
  }
}

TEST_F(GalleryCanvasTest, ControlsRespondToThePointer) {
  int clicks = 0;
  for (Button* b : canvas->GetComponentsInChildren<Button>()) b->onClick.AddListener([&] { ++clicks; });

  for (const char* path : {"Controls/Start CN", "Controls/Start EN", "Controls/Round Play"}) {
    SCOPED_TRACE(path);
    int before = clicks;
    EXPECT_TRUE(SimulateClick(*Find(path)));
    EXPECT_EQ(clicks, before + 1);
  }
  int before = clicks;
  // SimulateClick reports whether the pointer reached the button, not whether the button acted, so
  // it is true here while the count stays put.
  EXPECT_TRUE(SimulateClick(*Find("Controls/Locked")));
  EXPECT_EQ(clicks, before) << "the locked button is not interactable";

  Toggle* music = Find("Controls/Music")->GetComponent<Toggle>();
  EXPECT_TRUE(music->isOn());
  SimulateClick(music->gameObject());
  EXPECT_FALSE(music->isOn());

  Slider* volume = Find("Controls/Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(volume->value(), 60);
  Rect track = ScreenRect(*Find("Controls/Volume/Handle Slide Area")->rectTransform());
  // A press on the track is enough, without a drag. A quarter of the way along gives 25, so the
  // track stands for values from 0 to 100.
  PointerDown({track.xMin() + track.width * 0.25f, track.center().y});
  PointerUp({track.xMin() + track.width * 0.25f, track.center().y});
  EXPECT_FLOAT_EQ(volume->value(), 25);

  ScrollRect* list = Find("List/Scroll View")->GetComponent<ScrollRect>();
  GameObject* first = Find("List/Scroll View/Viewport/Content/Item 1");
  GameObject* last = Find("List/Scroll View/Viewport/Content/Item 20");
  // 1 is the top of the list, with Item 1 in view, and 0 is the bottom. After the jump to 0 the
  // two items swap roles: the last can be clicked and the first is clipped.
  EXPECT_NEAR(list->verticalNormalizedPosition(), 1, 1e-4f);
  EXPECT_TRUE(SimulateClick(*first));
  EXPECT_FALSE(SimulateClick(*last)) << "the last item is scrolled out of view";
  list->verticalNormalizedPosition(0);
  EXPECT_TRUE(SimulateClick(*last));
  EXPECT_FALSE(SimulateClick(*first));
}

TEST_F(GalleryCanvasTest, EveryKindOfWidgetIsThere) {
  EXPECT_GE(canvas->GetComponentsInChildren<Button>().size(), 20u);
  EXPECT_GE(canvas->GetComponentsInChildren<Toggle>().size(), 2u);
  EXPECT_GE(canvas->GetComponentsInChildren<Slider>().size(), 1u);
  EXPECT_GE(canvas->GetComponentsInChildren<ScrollRect>().size(), 1u);
  // A set, so repeated fill methods count once and the size is the number of different methods in
  // use.
  std::set<int> fills;
  bool sliced = false, rounded = false, circle = false, shadow = false;
  for (Image* img : canvas->GetComponentsInChildren<Image>()) {
    if (img->imageType == ImageType::Filled) fills.insert(static_cast<int>(img->fillMethod));
    // The sprite is required too, so an image merely set to Sliced without a picture does not
    // count.
    sliced = sliced || (img->imageType == ImageType::Sliced && img->sprite);
    rounded = rounded || img->shape == ImageShape::Rounded;
    circle = circle || img->shape == ImageShape::Circle;
    shadow = shadow || img->shadow;
  }
  EXPECT_EQ(fills.size(), 3u) << "horizontal, vertical and radial fills";
  EXPECT_TRUE(sliced && rounded && circle && shadow);
  bool chinese = false, english = false;
  for (Text* t : canvas->GetComponentsInChildren<Text>()) {
    chinese = chinese || t->text == "开始游戏";
    english = english || t->text == "Start Game";
  }
  EXPECT_TRUE(chinese && english);
}

}  // namespace
}  // namespace engine::ui
