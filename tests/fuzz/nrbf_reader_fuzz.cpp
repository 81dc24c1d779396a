// libFuzzer target for the save-file reader (engine/nrbf). Build and run it with tools/fuzz-nrbf.sh; every input
// that ever crashed it is kept in tests/engine/nrbf/corpus/ and replayed by engine_nrbf_tests.
#include <cstdio>

#include "tests/engine/nrbf/input_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string problem = nrbf_check::CheckInput(std::span<const std::uint8_t>(data, size));
  if (!problem.empty()) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    __builtin_trap();
  }
  return 0;
}
