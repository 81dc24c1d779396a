// Images: sprite files, nine-slice and filled geometry, native size, template errors.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace engine::ui {
namespace {

// Checks sprites as files and as pixel buffers, then the geometry that images make from them. Each
// test starts with an empty asset folder and cache; tests that need files write them there first,
// others make sprites in code. Geometry tests set an image's fields and call Draw, which lays out
// the whole canvas afresh and returns its vertices, indices and batches; Area and Centroid reduce
// the triangles to numbers. Expected positions are worked out by hand from a canvas centre at
// (640, 360) with y pointing up.
class ImageTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    canvas = MakeCanvas();
    // The test's name is part of the folder name, so two tests of this fixture running in separate
    // processes do not write into each other's files.
    assets = std::filesystem::temp_directory_path() /
             ("vaulter-ui-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that stopped before TearDown can leave its folder behind, and an old file there could
    // satisfy a case that expects the file to be missing.
    std::filesystem::remove_all(assets);
    std::filesystem::create_directories(assets / "UI");
    Resources::SetAssetRoot(assets.string());
    // The cache is shared by the whole process: a sprite kept from an earlier test under the same
    // resource path would come back instead of the file this test writes.
    Resources::ClearCache();
  }
  void TearDown() override {
    // Sprites may read their pixels from disk long after loading, so the cached ones are dropped
    // before their files disappear.
    Resources::ClearCache();
    std::filesystem::remove_all(assets);
    UiFixture::TearDown();
  }
  /// Writes a PNG whose top-left pixel is red and the rest blue (rows as stored in the file: top first).
  void WritePng(const std::string& rel, int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
      bool topLeft = i == 0;
      px[i * 4 + 0] = topLeft ? 255 : 0;
      px[i * 4 + 1] = 0;
      px[i * 4 + 2] = topLeft ? 0 : 255;
      px[i * 4 + 3] = 255;
    }
    auto p = assets / (rel + ".png");
    std::filesystem::create_directories(p.parent_path());
    // stbi_write_png returns 0 on failure, and its last argument is the length of a row in bytes:
    // w * 4, as rows are packed without gaps. A failed ASSERT returns from this helper only; the
    // calling test carries on with the failure recorded.
    ASSERT_NE(stbi_write_png(p.c_str(), w, h, 4, px.data(), w * 4), 0);
  }
  void WriteFile(const std::string& rel, const std::string& text) {
    auto p = assets / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the caller loads it.
    std::ofstream(p) << text;
  }
  /// Geometry of one image alone on the canvas.
  UIDrawList Draw() {
    // A new tree on each call picks up whatever the test changed since the last one. It takes in
    // everything on the canvas, so a test that measures one image must have no other visible.
    UITree tree;
    tree.Build();
    UIDrawList list;
    BuildDrawList(tree, list);
    return list;
  }
  // Sums half the absolute cross product of each triangle's edges. The absolute value makes the
  // winding irrelevant, and also means that overlapping triangles count twice, so a fold shows up
  // as too much area.
  static float Area(const UIDrawList& l) {
    float a = 0;
    const auto& v = l.vertices();
    const auto& idx = l.indices();
    // Written as i + 2 < size because size() - 2 would wrap round to a huge unsigned number for an
    // empty list.
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const UIVertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
      a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
  }
  // Averages the triangles' own centroids, each weighted by its area, so the way a shape is cut
  // into triangles does not matter. The list must hold some area: with none the final division is
  // 0 / 0.
  static Vector2 Centroid(const UIDrawList& l) {
    float a = 0, cx = 0, cy = 0;
    const auto& v = l.vertices();
    const auto& idx = l.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const UIVertex &p = v[idx[i]], &q = v[idx[i + 1]], &r = v[idx[i + 2]];
      float t = std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
      a += t;
      cx += t * (p.x + q.x + r.x) / 3;
      cy += t * (p.y + q.y + r.y) / 3;
    }
    return {cx / a, cy / a};
  }
  GameObject* canvas = nullptr;
  std::filesystem::path assets;
};

TEST_F(ImageTest, LoadsSpritesBottomUpWithTheirBorder) {
  WritePng("UI/Sprites/card", 8, 4);
  WriteFile("UI/Sprites/card.json", R"({ "border": [2, 1, 3, 1] })");
  // Loading goes by the path without an extension; the picture comes from card.png and the border
  // from card.json beside it.
  auto s = Resources::LoadAsset<Sprite>("UI/Sprites/card");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->textureWidth(), 8);
  EXPECT_EQ(s->textureHeight(), 4);
  EXPECT_EQ(s->path(), "UI/Sprites/card");
  EXPECT_EQ(s->border, (Vector4{2, 1, 3, 1}));
  // A picture 4 high puts the file's row 0 at y = 3, so the red pixel reads at (0, 3) and the
  // bottom-left one is blue.
  EXPECT_EQ(s->GetPixel(0, 3), Color(1, 0, 0, 1)) << "the file's first row is the top";
  EXPECT_EQ(s->GetPixel(0, 0), Color(0, 0, 1, 1));
  // Columns run from 0 to 7, so x = 8 is one past the edge: it reads as clear and does not wrap
  // into the next row.
  EXPECT_EQ(s->GetPixel(8, 0), Color::clear());
  EXPECT_EQ(Resources::LoadAsset<Sprite>("UI/Sprites/card"), s) << "cached";
}

TEST_F(ImageTest, BrokenSpriteFilesFailWithTheirNameInTheMessage) {
  struct Case {
    const char* name;
    const char* json;  // null: no metadata file
    bool writePng;
    const char* fragment;
  };
  // Each case breaks one thing and names a piece of text the error must hold. In "toowide" the
  // left and right borders add up to 5 + 5 = 10, more than the 8 pixels of width.
  const Case cases[] = {
      {"missing", nullptr, false, "missing.png"},
      {"notpng", nullptr, false, "notpng.png"},
      {"badjson", "{ border: ", true, "badjson.json"},
      {"badborder", R"({ "border": [1, 2] })", true, "border"},
      {"negative", R"({ "border": [-1, 0, 0, 0] })", true, "border"},
      {"toowide", R"({ "border": [5, 0, 5, 0] })", true, "larger than the 8x4 picture"},
      {"unknownkey", R"({ "boarder": [1, 1, 1, 1] })", true, "unknown key \"boarder\""},
  };
  // Written ahead of the loop, and its case has writePng false, so no valid picture replaces it.
  WriteFile("UI/notpng.png", "this is not a picture");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.writePng) WritePng(std::string("UI/") + c.name, 8, 4);
    if (c.json) WriteFile(std::string("UI/") + c.name + ".json", c.json);
    std::string error;
    // Calls the loader directly instead of going through Resources, to get at the error text; a
    // failure is a null sprite plus a filled message.
    auto s = Sprite::LoadFromFile((assets / "UI" / c.name).string(), &error);
    EXPECT_EQ(s, nullptr);
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
  }
}

TEST_F(ImageTest, PixelsAreDecodedWhenFirstReadAndAPictureBrokenSinceLoadingReadsClear) {
  WritePng("UI/late", 8, 4);
  std::string error;
  auto s = Sprite::LoadFromFile((assets / "UI" / "late").string(), &error);
  ASSERT_NE(s, nullptr) << error;
  EXPECT_EQ(s->textureWidth(), 8);
  EXPECT_EQ(s->textureHeight(), 4);
  // Loading read only the size: the file broken now is what the first read of the pixels meets.
  WriteFile("UI/late.png", "this is not a picture any more");
  // The capture has to exist before the first read, because the decoding and its log message
  // happen inside GetPixel.
  Debug::Capture log;
  EXPECT_EQ(s->GetPixel(0, 3), Color::clear());
  // Even after a failed decode the buffer has its full 8 * 4 * 4 = 128 bytes, so code that indexes
  // it by the sprite's width and height stays in range.
  EXPECT_EQ(s->pixels().size(), 8u * 4u * 4u);
  EXPECT_TRUE(log.Contains("late.png"));
}

TEST_F(ImageTest, APictureLetGoAfterItsUploadDecodesAgainAndOneMadeInCodeKeepsItsPixels) {
  WritePng("UI/icon", 4, 2);
  auto file = Resources::LoadAsset<Sprite>("UI/icon");
  ASSERT_NE(file, nullptr);
  // The picture is 2 high, so the file's red top-left pixel is at y = 1.
  EXPECT_EQ(file->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_TRUE(file->decoded());
  file->ReleasePixels();
  EXPECT_FALSE(file->decoded()) << "the renderer has its copy: the memory goes";
  EXPECT_EQ(file->GetPixel(0, 1), Color(1, 0, 0, 1)) << "read again from the file";
  EXPECT_EQ(file->GetPixel(1, 0), Color(0, 0, 1, 1));

  auto made = Sprite::Create(1, 1, {0, 255, 0, 255});
  // Letting go of pixels is a no-op for a sprite without a file, as nothing could bring them back.
  made->ReleasePixels();
  EXPECT_TRUE(made->decoded());
  EXPECT_EQ(made->GetPixel(0, 0), Color(0, 1, 0, 1)) << "there is no file to go back to";
  // A file picture whose pixels code replaced keeps the new ones.
  file->SetPixels(1, 1, {0, 255, 0, 255});
  // If the release dropped the new pixels, the next read would decode icon.png again and find its
  // bottom-left pixel, which is blue, instead of green.
  file->ReleasePixels();
  EXPECT_EQ(file->GetPixel(0, 0), Color(0, 1, 0, 1));
}

TEST_F(ImageTest, APictureIsKnownOpaqueOnceDecodedAndStaysSoWhenLetGo) {
  WritePng("UI/solid", 4, 2);
  auto file = Resources::LoadAsset<Sprite>("UI/solid");
  ASSERT_NE(file, nullptr);
  // Asking must not decode by itself: this file is fully opaque, so a decode here would already
  // give true.
  EXPECT_FALSE(file->opaque()) << "not decoded yet: nothing is known of its pixels";
  file->pixels();
  EXPECT_TRUE(file->opaque());
  file->ReleasePixels();
  EXPECT_TRUE(file->opaque()) << "the renderer let the pixels go; the picture did not change";

  // One pixel short of full alpha lets what is beneath show through; a picture made in code counts the same way.
  std::vector<uint8_t> px(4 * 2 * 4, 255);
  EXPECT_TRUE(Sprite::Create(4, 2, px)->opaque());
  // Changes the alpha byte of pixel 5, at index 5 * 4 + 3 = 23. One step below 255 is enough to
  // lose the verdict.
  px[5 * 4 + 3] = 254;
  EXPECT_FALSE(Sprite::Create(4, 2, px)->opaque());
  auto changed = Sprite::Create(4, 2, std::vector<uint8_t>(4 * 2 * 4, 255));
  changed->SetPixels(4, 2, px);
  EXPECT_FALSE(changed->opaque()) << "new pixels, new verdict";
}

TEST_F(ImageTest, TemplatesCheckSpritePathsAndEnumerationNames) {
  WritePng("UI/Sprites/coin", 4, 4);
  struct Case {
    const char* fields;
    const char* fragment;  // empty: loads
  };
  // An enumeration can be given by name or by number. Type 3 loads while 2 is refused, so a number
  // is checked against the known values and not merely against an upper limit. For "star" the
  // message must list a valid name, "rounded".
  const Case cases[] = {
      {R"("sprite": "UI/Sprites/coin", "imageType": "Sliced")", ""},
      {R"("imageType": 3, "fillMethod": "radial360", "shape": "circle")", ""},
      {R"("sprite": "UI/Sprites/nothing")", "UI/Sprites/nothing"},
      {R"("imageType": "Slised")", "\"Slised\""},
      {R"("imageType": 2)", "got 2"},
      {R"("shape": "star")", "\"rounded\""},
      {R"("sprite": 5)", "sprite resource path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    Json node = Json::parse(std::string(R"({ "name": "Pic", "rect": {}, "components": [ { "type": "Image", )") +
                            c.fields + " } ] }");
    std::string error;
    // When InstantiateNode throws, the assignment never happens and this stays null, which is what
    // the failing cases check for.
    GameObject* go = nullptr;
    try {
      go = InstantiateNode(node, "pic.json", &canvas->transform(), false);
    } catch (const AssetError& e) {
      error = e.what();
    }
    if (*c.fragment == 0) {
      EXPECT_NE(go, nullptr) << error;
    } else {
      EXPECT_EQ(go, nullptr);
      EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
      // The template's name must be in the message next to the reason, so that whoever wrote the
      // template can find it.
      EXPECT_NE(error.find("pic.json"), std::string::npos) << error;
    }
  }
}

TEST_F(ImageTest, NineSliceKeepsItsBordersAtPixelSize) {
  Image* img = MakeImage("Card", canvas, {0, 0}, {100, 50});  // x 590…690, y 335…385
  img->sprite = Sprite::Create(8, 8, std::vector<uint8_t>(8 * 8 * 4, 255));
  img->sprite->border = {2, 2, 2, 2};
  img->imageType = ImageType::Sliced;
  UIDrawList l = Draw();
  // Three columns by three rows, each cell two triangles of 3 indices. The corners keep their 2
  // pixels on screen, giving columns at 590, 592, 688 and 690, while u splits at 2 / 8 = 0.25 and
  // 6 / 8 = 0.75.
  EXPECT_EQ(l.indices().size(), 9u * 6);
  std::set<float> xs, us;
  for (const auto& v : l.vertices()) {
    xs.insert(v.x);
    us.insert(v.u);
  }
  EXPECT_EQ(xs, (std::set<float>{590, 592, 688, 690}));
  EXPECT_EQ(us, (std::set<float>{0, 0.25f, 0.75f, 1}));
  // The nine cells together cover the box once, with neither gap nor overlap.
  EXPECT_FLOAT_EQ(Area(l), 100 * 50);

  img->fillCenter = false;
  EXPECT_EQ(Draw().indices().size(), 8u * 6);
  img->fillCenter = true;
  // A box smaller than its borders shrinks them evenly instead of folding over.
  img->rectTransform()->sizeDelta = {3, 50};
  xs.clear();
  UIDrawList small = Draw();
  for (const auto& v : small.vertices()) xs.insert(v.x);
  EXPECT_EQ(xs, (std::set<float>{638.5f, 640, 641.5f}));
  // The image's own border wins over the sprite's; the multiplier draws it smaller.
  img->rectTransform()->sizeDelta = {100, 50};
  // A border of 4 divided by the multiplier 2 is drawn 2 wide, so the columns land on the same x
  // values as before. Top and bottom are 0 here.
  img->border = {4, 0, 4, 0};
  img->pixelsPerUnitMultiplier = 2;
  xs.clear();
  UIDrawList own = Draw();
  for (const auto& v : own.vertices()) xs.insert(v.x);
  EXPECT_EQ(xs, (std::set<float>{590, 592, 688, 690}));
}

TEST_F(ImageTest, FilledImagesCoverTheirFillAmount) {
  Image* img = MakeImage("Fill", canvas, {0, 0}, {200, 200});  // x 540…740, y 260…460
  img->imageType = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vector2 centroid;  // where the filled part lies (screen)
  };
  // A quarter from the left fills x 540 to 590, so its centre is at 565; from the right it is 690
  // to 740, centre 715. Vertical fills start at the bottom for origin 0. A centroid of {0, 0}
  // means only the area is checked.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, true, 0.25f, {565, 360}},
      {FillMethod::Horizontal, 1, true, 0.25f, {715, 360}},
      {FillMethod::Vertical, 0, true, 0.5f, {640, 310}},
      {FillMethod::Vertical, 1, true, 0.5f, {640, 410}},
      {FillMethod::Radial360, 2, true, 0.5f, {690, 360}},    // from the top, clockwise: the right half
      {FillMethod::Radial360, 2, false, 0.5f, {590, 360}},   // anticlockwise: the left half
      {FillMethod::Radial360, 0, false, 0.5f, {690, 360}},   // from the bottom, anticlockwise: the right half
      {FillMethod::Radial360, 1, true, 0.5f, {640, 310}},    // from the right, clockwise: the bottom half
      {FillMethod::Radial360, 3, true, 0.25f, {0, 0}},
      {FillMethod::Radial360, 2, true, 0.125f, {0, 0}},
      {FillMethod::Radial360, 2, true, 0.375f, {0, 0}},
      {FillMethod::Radial360, 2, true, 0.875f, {0, 0}},
      {FillMethod::Radial360, 2, true, 1.0f, {640, 360}},
      {FillMethod::Horizontal, 0, true, 1.7f, {640, 360}},  // clamped to full
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                      << c.amount << (c.clockwise ? " cw" : " ccw"));
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    img->fillAmount = c.amount;
    UIDrawList l = Draw();
    // Sweeps in steps of 45° cut the square into equal eighths, so the area follows the amount.
    EXPECT_NEAR(Area(l), 200 * 200 * std::min(c.amount, 1.0f), 1.0f);
    if (c.centroid != Vector2{}) {
      Vector2 m = Centroid(l);
      EXPECT_NEAR(m.x, c.centroid.x, 0.5f);
      EXPECT_NEAR(m.y, c.centroid.y, 0.5f);
    }
  }
  // Nothing filled must give no triangles at all, not degenerate ones with zero area.
  img->fillAmount = 0;
  EXPECT_TRUE(Draw().indices().empty());
}

TEST_F(ImageTest, SetNativeSizeAndPreserveAspect) {
  Image* img = MakeImage("Coin", canvas, {0, 0}, {10, 10});
  // Starts with anchors that stretch over the parent, where sizeDelta is relative to the parent's
  // size. SetNativeSize has to bring the anchors together first for 64 by 32 to be the real size.
  img->rectTransform()->anchorMax = {1, 1};
  img->sprite = Sprite::Create(64, 32, std::vector<uint8_t>(64 * 32 * 4, 255));
  img->SetNativeSize();
  EXPECT_EQ(img->rectTransform()->anchorMax, img->rectTransform()->anchorMin);
  // Centred on (640, 360): 640 - 32 = 608 and 360 - 16 = 344.
  ExpectRectNear(ScreenRect(*img->rectTransform()), {608, 344, 64, 32});

  img->rectTransform()->sizeDelta = {100, 100};
  img->preserveAspect = true;
  // The 2:1 picture fits a 100 by 100 box at 100 by 50. drawRect is relative to the pivot, here
  // the middle, so it starts at (-50, -25).
  ExpectRectNear(img->drawRect(), {-50, -25, 100, 50});
  // With this pivot the box runs from y 0 to 100; a picture centred in it would start at 25, but
  // it has to follow the pivot and start at 0.
  img->rectTransform()->pivot = {0.5f, 0};  // a bottom pivot keeps the picture at the bottom
  ExpectRectNear(img->drawRect(), {-50, 0, 100, 50});
}

TEST_F(ImageTest, DrawListBatchesByShaderTextureAndClip) {
  auto a = Sprite::Create(1, 1, {255, 255, 255, 255});
  auto b = Sprite::Create(1, 1, {255, 0, 0, 255});
  MakeImage("A1", canvas, {0, 0}, {10, 10})->sprite = a;
  MakeImage("A2", canvas, {20, 0}, {10, 10})->sprite = a;
  MakeImage("Plain", canvas, {40, 0}, {10, 10});
  MakeImage("Plain2", canvas, {50, 0}, {10, 10});
  MakeImage("Card", canvas, {70, 0}, {20, 20})->shape = ImageShape::Rounded;
  MakeImage("B", canvas, {90, 0}, {10, 10})->sprite = b;
  GameObject* view = MakeBox("View", canvas, {0, 0}, {50, 50});
  view->AddComponent<RectMask2D>();
  MakeImage("Clipped", view, {0, 0}, {10, 10})->sprite = b;
  MakeImage("Hidden", view, {0, 300}, {10, 10})->sprite = b;  // outside its view: not drawn at all
  UIDrawList l = Draw();
  // An index count of 0 stands for "some, however many": the rounded card's split into rim and
  // inside is not pinned down here.
  struct Expected {
    DrawMode mode;
    const Sprite* sprite;
    uint32_t indices;
    bool clipped;
  };
  // Same picture, same shader: one batch; plain colour needs no texture and a shader of its own; a rounded card
  // runs the shape shader on its rim only and is plain colour inside.
  const Expected expected[] = {{DrawMode::Textured, a.get(), 12, false},
                               {DrawMode::Solid, nullptr, 12, false},
                               {DrawMode::ShapeSolid, nullptr, 0, false},
                               {DrawMode::Solid, nullptr, 0, false},
                               {DrawMode::Textured, b.get(), 6, false},
                               {DrawMode::Textured, b.get(), 6, true}};
  // ASSERT and not EXPECT, as the loop below indexes the batches by the expected count.
  ASSERT_EQ(l.batches().size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const UIBatch& batch = l.batches()[i];
    EXPECT_EQ(batch.mode, expected[i].mode) << "batch " << i;
    EXPECT_EQ(batch.sprite, expected[i].sprite) << "batch " << i;
    if (expected[i].indices) {
      EXPECT_EQ(batch.indexCount, expected[i].indices) << "batch " << i;
    } else {
      EXPECT_GT(batch.indexCount, 0u) << "batch " << i;
    }
    EXPECT_EQ(batch.clipped, expected[i].clipped) << "batch " << i;
    // Every vertex carries its draw mode as a float, which must agree with the batch that its
    // indices belong to.
    for (uint32_t k = batch.firstIndex; k < batch.firstIndex + batch.indexCount; ++k)
      EXPECT_EQ(l.vertices()[l.indices()[k]].mode, static_cast<float>(batch.mode)) << "batch " << i;
  }
  // The 50 by 50 view is centred on (640, 360), so its corner is at (640 - 25, 360 - 25). The two
  // batches of sprite b share a texture but not a clip, which keeps them apart.
  ExpectRectNear(l.batches()[5].clipRect, {615, 335, 50, 50});
}

TEST_F(ImageTest, WidgetsSideBySideShareDrawsAndWhatOverlapsKeepsItsOrder) {
  auto a = Sprite::Create(1, 1, {255, 255, 255, 255});
  // On the left a picture, a plain box over it and the picture again on top; on the right the same two apart.
  MakeImage("Under", canvas, {-100, 0}, {40, 40})->sprite = a;
  MakeImage("Box", canvas, {-100, 0}, {20, 20});
  MakeImage("Top", canvas, {-100, 0}, {10, 10})->sprite = a;
  MakeImage("Apart", canvas, {100, 0}, {40, 40})->sprite = a;
  MakeImage("ApartBox", canvas, {100, 60}, {20, 20});
  UIDrawList l = Draw();
  ASSERT_EQ(l.batches().size(), 3u) << "picture, plain colour, the picture on top";
  // Leftmost and rightmost x of a batch, found through its indices. The batch must not be empty,
  // since the end iterator would be dereferenced.
  auto xs = [&](const UIBatch& b) {
    std::vector<float> out;
    for (uint32_t k = b.firstIndex; k < b.firstIndex + b.indexCount; ++k) out.push_back(l.vertices()[l.indices()[k]].x);
    return std::make_pair(*std::min_element(out.begin(), out.end()), *std::max_element(out.begin(), out.end()));
  };
  EXPECT_EQ(l.batches()[0].sprite, a.get());
  EXPECT_EQ(l.batches()[0].indexCount, 12u) << "the picture underneath and the one apart";
  // "Apart" is centred at 640 + 100 and 40 wide, so its right edge is 760. It may join the earlier
  // draw because nothing drawn in between overlaps it.
  EXPECT_FLOAT_EQ(xs(l.batches()[0]).second, 760) << "the one apart joined the first draw";
  EXPECT_EQ(l.batches()[1].mode, DrawMode::Solid);
  EXPECT_EQ(l.batches()[1].indexCount, 12u) << "both plain boxes";
  EXPECT_EQ(l.batches()[2].sprite, a.get());
  EXPECT_EQ(l.batches()[2].indexCount, 6u);
  // "Top" is 10 wide around 540, so it starts at 535. Merging it into the first batch would put it
  // beneath the box.
  EXPECT_FLOAT_EQ(xs(l.batches()[2]).first, 535) << "the top picture is drawn last, over the box";
}

TEST_F(ImageTest, OnlyAPictureWhoseTexelsEachCoverOnePixelIsSampledNearest) {
  auto pic = Sprite::Create(8, 4, std::vector<uint8_t>(8 * 4 * 4, 255));
  struct Case {
    const char* what;
    Vector2 pos, size;
    float angle;
    bool aligned;
  } cases[] = {
      {"its own size on whole pixels", {0, 0}, {8, 4}, 0, true},
      {"its own size, moved by whole pixels", {3, -7}, {8, 4}, 0, true},
      {"half a pixel off", {0.5f, 0}, {8, 4}, 0, false},
      {"stretched", {0, 0}, {16, 4}, 0, false},
      {"turned", {0, 0}, {8, 4}, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image* img = MakeImage("Picture", canvas, c.pos, c.size);
    img->sprite = pic;
    img->rectTransform()->localRotation(Quaternion::Euler(0, 0, c.angle));
    UIDrawList l = Draw();
    ASSERT_EQ(l.batches().size(), 1u);
    EXPECT_EQ(l.batches()[0].texelAligned, c.aligned);
    // Destroy followed by a frame takes the picture off the canvas, so the next case draws its own
    // picture alone.
    Destroy(&img->gameObject(), 0);
    rt->RunFrame(0);
  }
}

}  // namespace
}  // namespace engine::ui
