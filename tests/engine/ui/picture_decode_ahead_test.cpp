// Pictures decoded on a worker ahead of their first use: what a sprite's first read takes, and what is let go.
#include "engine/ui/picture_decode_ahead.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/core.h"
#include "engine/ui/sprite.h"

namespace engine::ui {
namespace {

// Hands picture files to the decoder and checks who gets the result: a direct Take, a sprite's
// first pixel read, or nobody after Forget. The decoder's state is static and outlives a test, so
// it is emptied both before and after each one. The count from waiting() shows which pictures are
// still held, whether their decoding has finished or not.
class PictureDecodeAheadTest : public ::testing::Test {
 protected:
  std::filesystem::path dir;
  void SetUp() override {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
    dir = std::filesystem::temp_directory_path() / ("vaulter-ahead-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "UI");
    Resources::SetAssetRoot(dir.string());
    PictureDecodeAhead::Forget();
  }
  void TearDown() override {
    // Waiting pictures are let go before their files are deleted, and the asset root goes back to
    // the real one because it is global to the process.
    PictureDecodeAhead::Forget();
    Resources::SetAssetRoot(VAULTER_ASSET_DIR);
    std::filesystem::remove_all(dir);
  }
  /// A w×h picture whose top-left pixel is red and the rest blue; returns its file.
  std::string Png(const std::string& name, int w, int h) {
    // The vector starts out zeroed, so the green bytes need no assignment.
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i) {
      px[i * 4] = i == 0 ? 255 : 0;
      px[i * 4 + 2] = i == 0 ? 0 : 255;
      px[i * 4 + 3] = 255;
    }
    const std::string file = (dir / "UI" / (name + ".png")).string();
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4), 0);
    return file;
  }
};

TEST_F(PictureDecodeAheadTest, APictureHandedOverIsTakenOnceAtTheSizeAsked) {
  const std::string a = Png("a", 4, 2), b = Png("b", 3, 3), broken = (dir / "UI" / "broken.png").string();
  std::ofstream(broken) << "not a picture";
  PictureDecodeAhead::Start({a, b, broken});
  PictureDecodeAhead::Start({a});  // handed over already: not decoded twice
  // Three and not four, as the second hand-over of a adds nothing. The broken file counts too: a
  // failed decode shows only when it is taken.
  EXPECT_EQ(PictureDecodeAhead::waiting(), 3u);

  std::vector<uint8_t> own;
  int w = -1, h = -1;
  std::string reason;
  // Decodes the same file directly, as the reference for what the worker must deliver byte for
  // byte.
  ASSERT_TRUE(Sprite::DecodePng(a, &w, &h, &own, &reason)) << reason;
  auto taken = PictureDecodeAhead::Take(a, 4, 2);
  ASSERT_TRUE(taken.has_value());
  EXPECT_EQ(*taken, own) << "the same rows, bottom-up";
  EXPECT_FALSE(PictureDecodeAhead::Take(a, 4, 2).has_value()) << "taken once";

  struct Case {
    const char* what;
    std::string file;
    int width, height;
  };
  const Case refused[] = {
      {"another size than the sprite read at load", b, 4, 4},
      {"a file that does not decode", broken, 1, 1},
      {"a file never handed over", Png("c", 1, 1), 1, 1},
  };
  for (const Case& c : refused) EXPECT_FALSE(PictureDecodeAhead::Take(c.file, c.width, c.height)) << c.what;
  // Picture b and the broken file were only ever asked for in calls that were refused, yet neither
  // is left: a refused Take lets the entry go as well.
  EXPECT_EQ(PictureDecodeAhead::waiting(), 0u);
}

TEST_F(PictureDecodeAheadTest, ASpritesFirstReadTakesItsPictureAndForgetLetsTheRestGo) {
  const std::string used = Png("used", 4, 2), unused = Png("unused", 2, 2);
  PictureDecodeAhead::Start({used, unused});
  auto sprite = Resources::LoadAsset<Sprite>("UI/used");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetPixel(0, 1), Color(1, 0, 0, 1));
  EXPECT_EQ(sprite->GetPixel(1, 0), Color(0, 0, 1, 1));
  // The colours would be right even if the sprite had decoded the file itself; the count falling
  // from 2 to 1 is what proves that it took the waiting picture.
  EXPECT_EQ(PictureDecodeAhead::waiting(), 1u) << "the sprite took its own picture";
  PictureDecodeAhead::Forget();
  EXPECT_EQ(PictureDecodeAhead::waiting(), 0u);
  EXPECT_FALSE(PictureDecodeAhead::Take(unused, 2, 2).has_value());
}

TEST_F(PictureDecodeAheadTest, OnePictureCanBeLetGoAndTheOthersStay) {
  const std::string a = Png("a", 2, 2), b = Png("b", 2, 2);
  PictureDecodeAhead::Start({a, b});
  PictureDecodeAhead::Forget(a);  // decoded by now or not: either way it goes
  // A path that was never handed over is ignored and leaves the other entries alone.
  PictureDecodeAhead::Forget(dir.string() + "/UI/never-handed-over.png");
  EXPECT_EQ(PictureDecodeAhead::waiting(), 1u);
  EXPECT_FALSE(PictureDecodeAhead::Take(a, 2, 2).has_value());
  EXPECT_TRUE(PictureDecodeAhead::Take(b, 2, 2).has_value());
}

}  // namespace
}  // namespace engine::ui
