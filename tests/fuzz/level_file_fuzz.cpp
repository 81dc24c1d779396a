// Level files from any text, read the way the game reads them; a level that reads must also lay out as a road (the
// bounds on counts and lengths keep that cheap).
#include <cstdint>
#include <string_view>

#include "engine/core/json_input.h"
#include "game/track/track_data.h"
#include "game/track/track_path.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::JsonLimits limits;
  limits.comments = true;
  std::string error;
  auto json = engine::ParseJsonInput(std::string_view(reinterpret_cast<const char*>(data), size), limits, &error);
  if (!json) return 0;
  auto level = game::ParseTrackData(*json, "levels/fuzz.json", &error);
  FUZZ_CHECK(level.has_value() == error.empty(), "a level or a message");
  if (!level) {
    FUZZ_CHECK(error.rfind("levels/fuzz.json: ", 0) == 0, "the message names the file");
    return 0;
  }
  game::TrackPath path(*level);
  FUZZ_CHECK(path.length() <= 20001, "the road stays within its bound");
  (void)path.Sample(2.0f);
  return 0;
}
