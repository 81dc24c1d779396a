// Scripted-run scenarios from any text: every line is a step or a message naming the line, never an exception.
#include <cstdint>
#include <sstream>
#include <string>

#include "app/script_runner.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  auto steps = app::ParseScript(in, "fuzz.jsonl", &error);
  FUZZ_CHECK(steps.has_value() == error.empty(), "steps or a message");
  if (!steps) FUZZ_CHECK(error.rfind("fuzz.jsonl:", 0) == 0, "the message names the file and line");
  if (!steps) FUZZ_CHECK(error.size() < 4096, "the message stays short");
  return 0;
}
