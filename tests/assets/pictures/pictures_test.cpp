// Checks the interface pictures in assets/UI/Sprites/: every picture the panels and the HUD name is there, is an RGBA
// PNG of the size the layouts were made for, and is not damaged (every chunk's checksum holds, the file ends with its
// IEND chunk). The sprite folder holds nothing that is not listed here, and its README lists every file, so the
// table below, the folder and the README cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds a table of picture paths and sizes and compares the sprite folder with it both ways: a row
// needs its file, and a .png in the folder needs its row. ReadFile loads a file whole; CheckPng
// walks its chunks, using Be32 for the stored numbers and Crc32 for the checksums, and fills a
// PngInfo that is compared with the row. Pixel data is checksummed but not decompressed. The last
// test turns to CheckPng itself and feeds it damaged copies of one good picture, expecting a
// particular message for each.
struct Expected {
  const char* path;  // relative to assets/UI/Sprites
  int width;
  int height;
};

// Regenerate with `python3 tools/gen_pictures/gen_pictures.py --cpp-table` after adding a picture.
const Expected kPictures[] = {
    {"backgrounds/hub_bg.png", 1280, 720},
    {"backgrounds/loading_bg_1.png", 1280, 720},
    {"backgrounds/loading_bg_2.png", 1280, 720},
    {"bars/health_fill.png", 372, 32},
    {"bars/health_fill_low.png", 372, 32},
    {"bars/health_frame.png", 384, 44},
    {"bars/progress_fill.png", 500, 36},
    {"bars/progress_frame.png", 512, 48},
    {"bars/slider_knob.png", 64, 64},
    {"bars/slider_track.png", 512, 28},
    {"bars/stat_fill.png", 248, 16},
    {"bars/stat_fill_next.png", 248, 16},
    {"bars/stat_frame.png", 256, 24},
    {"bars/timer_bg.png", 240, 72},
    {"bars/toggle_off.png", 128, 64},
    {"bars/toggle_on.png", 128, 64},
    {"buttons/choice_normal.png", 160, 160},
    {"buttons/choice_selected.png", 160, 160},
    {"buttons/level_tile.png", 128, 136},
    {"buttons/level_tile_current.png", 128, 136},
    {"buttons/level_tile_locked.png", 128, 136},
    {"buttons/pill_blue.png", 256, 104},
    {"buttons/pill_gold.png", 256, 104},
    {"buttons/pill_green.png", 256, 104},
    {"buttons/pill_grey.png", 256, 104},
    {"buttons/pill_orange.png", 256, 104},
    {"buttons/pill_purple.png", 256, 104},
    {"buttons/pill_red.png", 256, 104},
    {"buttons/round_blue.png", 160, 160},
    {"buttons/round_gold.png", 160, 160},
    {"buttons/round_green.png", 160, 160},
    {"buttons/round_grey.png", 160, 160},
    {"buttons/round_orange.png", 160, 160},
    {"buttons/round_purple.png", 160, 160},
    {"buttons/round_red.png", 160, 160},
    {"buttons/tab_off.png", 200, 80},
    {"buttons/tab_on.png", 200, 80},
    {"cars/car_1.png", 384, 192},
    {"cars/car_1_locked.png", 384, 192},
    {"cars/car_2.png", 384, 192},
    {"cars/car_2_locked.png", 384, 192},
    {"cars/car_3.png", 384, 192},
    {"cars/car_3_locked.png", 384, 192},
    {"cars/car_4.png", 384, 192},
    {"cars/car_4_locked.png", 384, 192},
    {"cars/car_5.png", 384, 192},
    {"cars/car_5_locked.png", 384, 192},
    {"checkin/day_card.png", 160, 200},
    {"checkin/day_card_big.png", 320, 200},
    {"checkin/marker_pending.png", 160, 200},
    {"checkin/marker_signed.png", 160, 200},
    {"checkin/marker_today.png", 176, 216},
    {"hub/car_shop.png", 160, 160},
    {"hub/checkin.png", 160, 160},
    {"hub/coins.png", 160, 160},
    {"hub/gift.png", 160, 160},
    {"hub/gun_shop.png", 160, 160},
    {"hub/level_select.png", 160, 160},
    {"hub/lottery.png", 160, 160},
    {"hub/lucky_bag.png", 160, 160},
    {"hub/skin_shop.png", 160, 160},
    {"hub/stamina.png", 160, 160},
    {"hub/turntable.png", 160, 160},
    {"hub/wear_shop.png", 160, 160},
    {"hud/btn_brake.png", 192, 192},
    {"hud/btn_gas.png", 192, 192},
    {"hud/btn_handbrake.png", 192, 192},
    {"hud/btn_left.png", 192, 192},
    {"hud/btn_right.png", 192, 192},
    {"hud/checkpoint.png", 96, 96},
    {"hud/count_1.png", 256, 256},
    {"hud/count_2.png", 256, 256},
    {"hud/count_3.png", 256, 256},
    {"hud/count_go.png", 256, 256},
    {"hud/direction_arrow.png", 256, 256},
    {"hud/heart.png", 96, 96},
    {"hud/steering_wheel.png", 256, 256},
    {"hud/wrong_way.png", 256, 128},
    {"icons/arrow_left.png", 128, 128},
    {"icons/arrow_right.png", 128, 128},
    {"icons/back.png", 128, 128},
    {"icons/car_shop.png", 128, 128},
    {"icons/check.png", 128, 128},
    {"icons/checkin.png", 128, 128},
    {"icons/close.png", 128, 128},
    {"icons/control_buttons.png", 128, 128},
    {"icons/control_tilt.png", 128, 128},
    {"icons/control_wheel.png", 128, 128},
    {"icons/exit.png", 128, 128},
    {"icons/flag.png", 128, 128},
    {"icons/free_ride.png", 128, 128},
    {"icons/gift.png", 128, 128},
    {"icons/gun_shop.png", 128, 128},
    {"icons/home.png", 128, 128},
    {"icons/info.png", 128, 128},
    {"icons/level_select.png", 128, 128},
    {"icons/lock.png", 128, 128},
    {"icons/logout.png", 128, 128},
    {"icons/lottery.png", 128, 128},
    {"icons/lucky_bag.png", 128, 128},
    {"icons/mail.png", 128, 128},
    {"icons/more_games.png", 128, 128},
    {"icons/music_off.png", 128, 128},
    {"icons/music_on.png", 128, 128},
    {"icons/next.png", 128, 128},
    {"icons/pause.png", 128, 128},
    {"icons/play.png", 128, 128},
    {"icons/plus.png", 128, 128},
    {"icons/privacy.png", 128, 128},
    {"icons/resume.png", 128, 128},
    {"icons/retry.png", 128, 128},
    {"icons/settings.png", 128, 128},
    {"icons/shop.png", 128, 128},
    {"icons/skin_shop.png", 128, 128},
    {"icons/sound_off.png", 128, 128},
    {"icons/sound_on.png", 128, 128},
    {"icons/stamina.png", 128, 128},
    {"icons/star.png", 128, 128},
    {"icons/stat_accel.png", 128, 128},
    {"icons/stat_control.png", 128, 128},
    {"icons/stat_nitro.png", 128, 128},
    {"icons/stat_speed.png", 128, 128},
    {"icons/trophy.png", 128, 128},
    {"icons/turntable.png", 128, 128},
    {"icons/video.png", 128, 128},
    {"icons/wear_shop.png", 128, 128},
    {"items/balloon.png", 256, 256},
    {"items/car_gift.png", 256, 256},
    {"items/cash.png", 128, 128},
    {"items/chest_closed.png", 256, 256},
    {"items/chest_open.png", 256, 256},
    {"items/coin.png", 128, 128},
    {"items/coin_pile.png", 256, 256},
    {"items/coin_small.png", 48, 48},
    {"items/gift_blue.png", 256, 256},
    {"items/gift_gold.png", 256, 256},
    {"items/gift_green.png", 256, 256},
    {"items/gift_purple.png", 256, 256},
    {"items/gift_red.png", 256, 256},
    {"items/gold.png", 128, 128},
    {"items/grid_cell.png", 160, 160},
    {"items/grid_cover.png", 160, 160},
    {"items/health_kit.png", 128, 128},
    {"items/lock.png", 128, 128},
    {"items/lock_video.png", 128, 128},
    {"items/lucky_bag.png", 256, 256},
    {"items/rain_bag.png", 128, 128},
    {"items/rank.png", 128, 128},
    {"items/shaker.png", 256, 256},
    {"items/stamina.png", 128, 128},
    {"items/stamina_pack.png", 256, 256},
    {"items/stamina_small.png", 48, 48},
    {"items/star_empty.png", 128, 128},
    {"items/star_empty_small.png", 40, 40},
    {"items/star_full.png", 128, 128},
    {"items/star_full_small.png", 40, 40},
    {"items/stopwatch.png", 128, 128},
    {"items/trophy.png", 256, 256},
    {"items/unlock_level.png", 256, 256},
    {"items/video_ad.png", 128, 128},
    {"items/video_ad_small.png", 64, 64},
    {"items/wheel.png", 512, 512},
    {"items/wheel_center.png", 160, 160},
    {"items/wheel_pointer.png", 96, 128},
    {"items/xp.png", 128, 128},
    {"logo/app_icon.png", 256, 256},
    {"logo/vaulter_logo.png", 1024, 320},
    {"logo/vaulter_logo_small.png", 512, 160},
    {"menus/env_1.png", 384, 216},
    {"menus/env_2.png", 384, 216},
    {"menus/env_3.png", 384, 216},
    {"menus/mode_free.png", 320, 200},
    {"menus/mode_level.png", 320, 200},
    {"menus/promo_1.png", 256, 256},
    {"menus/promo_2.png", 256, 256},
    {"menus/promo_3.png", 256, 256},
    {"panels/ad_tag.png", 64, 32},
    {"panels/card.png", 96, 96},
    {"panels/card_dark.png", 64, 64},
    {"panels/card_inner.png", 64, 64},
    {"panels/counter_bg.png", 220, 64},
    {"panels/divider.png", 256, 8},
    {"panels/glow.png", 256, 256},
    {"panels/overlay_dim.png", 1, 1},
    {"panels/red_dot.png", 48, 48},
    {"panels/ribbon_blue.png", 560, 128},
    {"panels/ribbon_title.png", 560, 128},
    {"panels/white.png", 4, 4},
    {"particles/confetti.png", 64, 64},
    {"particles/explosion.png", 128, 128},
    {"particles/raindrop.png", 32, 64},
    {"particles/smoke_puff.png", 128, 128},
    {"particles/snowflake.png", 64, 64},
    {"particles/spark.png", 64, 64},
    {"shop/gun_0.png", 256, 160},
    {"shop/gun_1.png", 256, 160},
    {"shop/gun_2.png", 256, 160},
    {"shop/gun_3.png", 256, 160},
    {"shop/gun_4.png", 256, 160},
    {"shop/paint_drop.png", 160, 160},
    {"shop/skin_0.png", 256, 160},
    {"shop/skin_1.png", 256, 160},
    {"shop/skin_2.png", 256, 160},
    {"shop/skin_3.png", 256, 160},
    {"shop/wear_0.png", 160, 160},
    {"shop/wear_1.png", 160, 160},
    {"shop/wear_2.png", 160, 160},
    {"shop/wear_3.png", 160, 160},
    {"sky/sky_dawn.png", 512, 256},
    {"sky/sky_neon.png", 512, 256},
    {"sky/sky_night.png", 512, 256},
    {"sky/sky_noon.png", 512, 256},
    {"sky/sky_snow.png", 512, 256},
    {"sky/sky_storm.png", 512, 256},
    {"sky/sky_sunset.png", 512, 256},
    {"textures/asphalt.png", 256, 256},
    {"textures/checker.png", 256, 256},
    {"textures/edge_stripe.png", 32, 256},
    {"textures/kerb.png", 256, 64},
    {"textures/slab.png", 256, 256},
};

fs::path SpriteDir() {
  const char* env = std::getenv("VAULTER_ASSET_DIR");
  // The quoted name is an environment variable, the bare one a macro fixed at build time. The
  // variable wins when it is set and not empty, so the same test program can check another asset
  // folder without a rebuild.
  return fs::path(env && *env ? env : VAULTER_ASSET_DIR) / "UI" / "Sprites";
}

// Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty vector, not
// an error: CheckPng then answers "no PNG signature", and the README test stops at its own check
// for empty text.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG stores its numbers with the highest byte first: 00 00 05 00 gives 5 * 256 = 1280. Each byte
// is widened before the shift, since a plain uint8_t would become a signed int and 0x80 or more
// shifted by 24 does not fit one. The caller must make sure that four bytes are there.
uint32_t Be32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }

// Computes the CRC-32 that PNG uses, one byte at a time: the data byte mixed with the low byte of
// the running value picks a table entry, which stands for eight single-bit steps.
uint32_t Crc32(const uint8_t* data, size_t n) {
  // Built on the first call and kept, so checking some two hundred files does not rebuild it for
  // every chunk.
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      // The constant is the CRC-32 polynomial with its bits in reverse order, which goes with
      // shifting right. For i = 128, seven plain shifts bring c down to 1 and the eighth step
      // gives t[128] = 0xEDB88320.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  // Starting from all ones makes leading zero bytes change the result, and the inversion at the
  // end belongs to the same definition. For n = 0 the two cancel out and the result is 0.
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Filled by CheckPng from the IHDR chunk. The zeros stay if the file is rejected before that chunk
// is read, so the size checks fail as well; after a later error the fields already hold the file's
// values.
struct PngInfo {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
};

// Walks the chunks of a PNG file. Returns an empty string when the file is a well-formed, non-interlaced PNG
// (signature, IHDR first, at least one IDAT, IEND last and nothing after it, every CRC right); otherwise says what is
// wrong.
std::string CheckPng(const std::vector<uint8_t>& bytes, PngInfo& info) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The size test has to come first, or memcmp would read past the end of a short or empty file.
  if (bytes.size() < 8 || std::memcmp(bytes.data(), kSignature, 8) != 0) return "no PNG signature";
  size_t pos = 8;
  bool first = true, have_idat = false, have_iend = false;
  while (pos < bytes.size()) {
    // The loop comes round again only while bytes remain, so getting here after IEND means that
    // something follows it.
    if (have_iend) return "bytes after the IEND chunk";
    // A chunk takes 12 bytes besides its data: 4 for the length, 4 for the type and 4 for the CRC.
    // Passing this check also keeps the subtraction of 12 below from wrapping round.
    if (bytes.size() - pos < 12) return "truncated chunk header at byte " + std::to_string(pos);
    const uint32_t len = Be32(&bytes[pos]);
    // Written as a subtraction so that a damaged, huge length cannot overflow a sum. In a 100-byte
    // file a chunk at byte 60 may hold at most 100 - 60 - 12 = 28 bytes of data.
    if (len > bytes.size() - pos - 12) return "chunk at byte " + std::to_string(pos) + " runs past the end of the file";
    const std::string type(reinterpret_cast<const char*>(&bytes[pos + 4]), 4);
    const uint8_t* body = &bytes[pos + 8];
    // The checksum covers type and data but not the length, hence the start at pos + 4 and the
    // count len + 4. The stored value follows the data, at body + len. Checking it before the
    // fields are read means that a damaged IHDR is reported as a bad CRC, not as a wrong size.
    if (Crc32(&bytes[pos + 4], len + 4) != Be32(body + len)) return "bad CRC in chunk " + type;
    if (first) {
      // The exact length matters: the reads below go up to body[12], the last of the 13 bytes.
      if (type != "IHDR" || len != 13) return "first chunk is not a 13-byte IHDR";
      info.width = int(Be32(body));
      info.height = int(Be32(body + 4));
      info.bit_depth = body[8];
      info.colour_type = body[9];
      if (body[10] != 0 || body[11] != 0) return "unknown compression or filter method";
      if (body[12] != 0) return "interlaced";
      first = false;
    } else if (type == "IHDR") {
      return "second IHDR chunk";
    }
    if (type == "IDAT") have_idat = true;
    if (type == "IEND") {
      if (len != 0) return "IEND chunk is not empty";
      have_iend = true;
    }
    // Steps over the data and the 12 bytes around it. From IHDR at byte 8 this adds 12 + 13 = 25,
    // so the second chunk starts at byte 33.
    pos += 12 + len;
  }
  // Still true only when the loop never ran, that is, when the file is the 8-byte signature and
  // nothing more.
  if (first) return "no chunks";
  if (!have_idat) return "no IDAT chunk";
  // Catches a file cut exactly between two chunks, where all the checksums that remain are right.
  if (!have_iend) return "no IEND chunk";
  return "";
}

TEST(Pictures, EveryListedPictureIsAnRgbaPngOfItsSize) {
  const fs::path dir = SpriteDir();
  for (const Expected& e : kPictures) {
    SCOPED_TRACE(e.path);
    const fs::path file = dir / e.path;
    // A missing file ends the test at once, whereas a damaged or wrongly sized one is reported and
    // the loop goes on to the next row.
    ASSERT_TRUE(fs::is_regular_file(file)) << file << " is missing";
    const std::vector<uint8_t> bytes = ReadFile(file);
    PngInfo info;
    const std::string error = CheckPng(bytes, info);
    EXPECT_EQ(error, "") << file;
    EXPECT_EQ(info.width, e.width) << file;
    EXPECT_EQ(info.height, e.height) << file;
    // Colour type 6 is red, green, blue and alpha; with 8 bits for each, a pixel takes four bytes.
    EXPECT_EQ(info.bit_depth, 8) << file;
    EXPECT_EQ(info.colour_type, 6) << file << " is not RGBA";
  }
}

TEST(Pictures, FolderHoldsOnlyListedPicturesAndTheReadmeListsThemAll) {
  const fs::path dir = SpriteDir();
  std::set<std::string> listed;
  for (const Expected& e : kPictures) listed.insert(e.path);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    // The iterator also visits the subfolders themselves and the README, which have no row in the
    // table.
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    // generic_string puts forward slashes between the parts on every platform, as the table does,
    // so hud/heart.png matches its row.
    const std::string rel = entry.path().lexically_relative(dir).generic_string();
    EXPECT_TRUE(listed.count(rel)) << rel << " is in the sprite folder but not in the picture table";
  }
  const std::vector<uint8_t> readme_bytes = ReadFile(dir / "README.md");
  const std::string readme(readme_bytes.begin(), readme_bytes.end());
  // Stops here because against an empty text the loop below would report every single row as
  // missing.
  ASSERT_FALSE(readme.empty()) << "assets/UI/Sprites/README.md is missing or empty";
  for (const Expected& e : kPictures) {
    // The README must match this character for character, spaces and bars included; for
    // items/coin.png the size column reads 128x128. A size changed in the table therefore has to
    // be changed in the README too.
    const std::string row = "| `" + std::string(e.path) + "` | " + std::to_string(e.width) + "x" + std::to_string(e.height) + " |";
    EXPECT_NE(readme.find(row), std::string::npos) << "README has no row for " << e.path << " at its size";
  }
}

TEST(Pictures, SpriteFolderStaysSmall) {
  uintmax_t total = 0;
  for (const auto& entry : fs::recursive_directory_iterator(SpriteDir()))
    if (entry.is_regular_file()) total += entry.file_size();
  // The limit is 15,000,000 bytes, counted in thousands and not in units of 1024.
  EXPECT_LT(total, 15u * 1000 * 1000) << "the sprites add up to " << total << " bytes";
}

// The checker itself must notice damage, or the tests above prove nothing.
TEST(Pictures, CheckerRejectsDamagedFiles) {
  const std::vector<uint8_t> good = ReadFile(SpriteDir() / "items" / "coin.png");
  PngInfo info;
  // All the cases start from this picture, so it must pass first; otherwise an error below could
  // come from the picture and not from the damage done to it.
  ASSERT_EQ(CheckPng(good, info), "");

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    // A part of the message is enough, which leaves out details such as byte positions.
    const char* expected;
  };
  std::vector<Case> cases;
  {
    auto b = good;
    b[0] = 'X';
    cases.push_back({"signature", b, "no PNG signature"});
  }
  {
    auto b = good;
    // The offset skips the signature, then the chunk's length and type, and lands on byte 19, the
    // lowest byte of the width. Flipping its last bit turns 128 into 129, still a plausible size,
    // so only the checksum can give it away.
    b[8 + 8 + 3] ^= 0x01;  // width inside IHDR, CRC no longer matches
    cases.push_back({"flipped IHDR bit", b, "bad CRC in chunk IHDR"});
  }
  {
    auto b = good;
    // An empty IEND chunk is exactly 12 bytes, and the good file is known to end with it.
    b.resize(b.size() - 12);  // IEND cut off
    cases.push_back({"missing IEND", b, "no IEND chunk"});
  }
  {
    auto b = good;
    // Counts on the middle of the file lying at least 12 bytes into a chunk. Closer to the chunk's
    // start, the message would be the one about a truncated header.
    b.resize(b.size() / 2);
    cases.push_back({"truncated", b, "runs past the end"});
  }
  {
    auto b = good;
    // One byte is also too short for a chunk header, so this message appears only because CheckPng
    // looks for bytes after IEND before it looks at the remaining size.
    b.push_back(0);
    cases.push_back({"trailing byte", b, "bytes after the IEND chunk"});
  }
  {
    auto b = good;
    // Byte 33 is where the chunk after IHDR starts, 8 more skip its length and type, and half its
    // length lands in the middle of its data. The expected message requires that chunk to be an
    // IDAT: with another kind placed before it in coin.png, the error would name that one.
    b[33 + 8 + (Be32(&b[33]) / 2)] ^= 0x40;  // inside the first IDAT's data
    cases.push_back({"damaged pixel data", b, "bad CRC in chunk IDAT"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PngInfo ignored;
    const std::string error = CheckPng(c.bytes, ignored);
    // An accepted file gives an empty message, in which the expected text is not found, so damage
    // that goes unnoticed fails here too.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "got: '" << error << "'";
  }
}

}  // namespace
