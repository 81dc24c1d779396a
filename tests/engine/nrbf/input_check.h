// What every input to the reader must do, shared by the fuzz target and the corpus replay: either be refused with a
// ReadError that points inside the input, or read into a tree that our writer writes and the reader reads back
// equal. Anything else (another exception, a mismatch) is a fault.
#pragma once

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace nrbf_check {

/// Empty when the input behaves, otherwise what went wrong.
inline std::string CheckInput(std::span<const std::uint8_t> input) {
  using namespace engine::nrbf;
  Value tree;
  try {
    tree = Read(input);
  } catch (const ReadError& e) {
    if (e.offset() > input.size()) return std::string("error offset past the end: ") + e.what();
    return {};
  } catch (const std::exception& e) {
    return std::string("reader threw something other than ReadError: ") + e.what();
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = Write(tree);
  } catch (const WriteError&) {
    // A stream can hold what the writer will not produce (a string as root, an empty class name); refusing is fine.
    return {};
  } catch (const std::exception& e) {
    return std::string("writer threw something other than WriteError: ") + e.what();
  }
  try {
    if (!(Read(bytes) == tree)) return "what we wrote reads back different";
    if (Write(Read(bytes)) != bytes) return "writing is not stable";
  } catch (const std::exception& e) {
    return std::string("what we wrote does not read back: ") + e.what();
  }
  return {};
}

}  // namespace nrbf_check
