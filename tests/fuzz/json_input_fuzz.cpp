// The bounded JSON reader every outside text goes through: never throws, never nests past its bound, and what it
// reads prints and excerpts without trouble.
#include <cstdint>
#include <string_view>

#include "engine/core/json_input.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::JsonLimits limits;
  limits.maxBytes = 64 * 1024;
  limits.maxDepth = 16;
  limits.comments = size > 0 && data[0] == '/';
  std::string error;
  auto json = engine::ParseJsonInput(text, limits, &error);
  FUZZ_CHECK(json.has_value() == error.empty(), "a result or a message, never both");
  FUZZ_CHECK(error.size() < 1024, "messages stay short");
  if (json) FUZZ_CHECK(engine::Excerpt(*json).size() <= 62, "excerpts stay short");
  FUZZ_CHECK(engine::Excerpt(text).size() <= 60, "text excerpts stay short");
  return 0;
}
