// PNG files: what is written reads back the same; broken files give reasons that name them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include "engine/core/picture_limits.h"
#include "engine/render/image_io.h"

namespace engine {
namespace {

std::string TempPath(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("vaulter-image-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

TEST(ImageIo, WrittenPicturesReadBackPixelForPixel) {
  Image img;
  img.width = 3;
  img.height = 2;
  img.rgba = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
  std::string path = TempPath("round.png");
  std::string error;
  ASSERT_TRUE(WritePng(path, img, &error)) << error;
  Image back;
  ASSERT_TRUE(LoadPng(path, &back, &error)) << error;
  EXPECT_EQ(back.width, 3);
  EXPECT_EQ(back.height, 2);
  EXPECT_EQ(back.rgba, img.rgba);
  std::filesystem::remove(path);
}

TEST(ImageIo, EmptyPixelChunksReadAsIfTheyWereNotThere) {
  // An empty IDAT chunk is legal PNG; the decoder would copy it out of a null buffer, so the reader drops it first.
  const std::string shipped = std::string(VAULTER_ASSET_DIR) + "/UI/Sprites/logo/app_icon.png";
  std::ifstream in(shipped, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(bytes.size(), 33u);
  const std::string empty("\0\0\0\0IDAT\xae\x42\x60\x82", 12);
  std::string padded = bytes;
  padded.insert(33, empty);  // after the signature and the header chunk
  padded.insert(33, empty);
  const std::string path = TempPath("empty_idat.png");
  std::ofstream(path, std::ios::binary) << padded;
  Image plain, withEmpty;
  std::string error;
  ASSERT_TRUE(LoadPng(shipped, &plain, &error)) << error;
  ASSERT_TRUE(LoadPng(path, &withEmpty, &error)) << error;
  EXPECT_EQ(withEmpty.rgba, plain.rgba);
  EXPECT_EQ(pictures::WithoutUnsafePngChunks(padded), bytes);
  EXPECT_EQ(pictures::WithoutUnsafePngChunks("GIF89a"), "GIF89a");
  // A last chunk that claims 1.7 GB of a file with a few bytes left is cut off with what follows.
  const std::string overlong = bytes + std::string("\x68\x6d\x3a\x9f" "IDAT" "\0\0\0\0", 12);
  EXPECT_EQ(pictures::WithoutUnsafePngChunks(overlong), bytes);
  // So is an empty data chunk cut short before its checksum.
  EXPECT_EQ(pictures::WithoutUnsafePngChunks(bytes + std::string("\0\0\0\0IDAT", 8)), bytes);
  std::filesystem::remove(path);
}

TEST(ImageIo, FailuresNameTheFile) {
  std::string error;
  Image img;
  EXPECT_FALSE(LoadPng("/nonexistent/sky.png", &img, &error));
  EXPECT_NE(error.find("/nonexistent/sky.png"), std::string::npos) << error;

  std::string broken = TempPath("broken.png");
  std::ofstream(broken) << "not a picture";
  EXPECT_FALSE(LoadPng(broken, &img, &error));
  EXPECT_NE(error.find(broken), std::string::npos) << error;
  EXPECT_NE(error.find("not a readable PNG"), std::string::npos) << error;

  Image mismatched;
  mismatched.width = 4;
  mismatched.height = 4;
  mismatched.rgba.resize(10);
  EXPECT_FALSE(WritePng(TempPath("bad.png"), mismatched, &error));
  EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", Image{1, 1, {0, 0, 0, 255}}, &error));
  EXPECT_NE(error.find("/nonexistent/dir/shot.png"), std::string::npos) << error;
  std::filesystem::remove(broken);
}


// A few kilobytes can declare a gigabyte of pixels; such a picture, a device or a huge file is refused before decoding.
TEST(ImageIo, PicturesBeyondTheBoundsAreRefusedUnread) {
  Image small{2, 2, std::vector<uint8_t>(16, 200)};
  const std::string huge = TempPath("huge.png");
  std::string error;
  ASSERT_TRUE(WritePng(huge, small, &error)) << error;
  std::string bytes;
  {
    std::ifstream in(huge, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const char side[4] = {0x00, 0x00, 0x3e, static_cast<char>(0x80)};  // 16000, in the header's width and height
  bytes.replace(16, 4, side, 4);
  bytes.replace(20, 4, side, 4);
  std::ofstream(huge, std::ios::binary | std::ios::trunc) << bytes;
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {huge, "the picture is 16000x16000 pixels, more than the 4096x4096 allowed"},
      {"/dev/zero", "is not a regular file"},
  };
  for (const Case& c : cases) {
    Image img;
    EXPECT_FALSE(LoadPng(c.path, &img, &error)) << c.path;
    EXPECT_EQ(error, c.path + ": " + c.says);
    EXPECT_TRUE(img.empty());
  }
  std::filesystem::remove(huge);
}

}  // namespace
}  // namespace engine
