// Vaulter engine — reading JSON that comes from outside the program (level files, preferences, host answers,
// scripted-run lines, settings files).
//
// Such text may be anything: megabytes long, nested ten thousand deep, or holding numbers no double can carry. The
// reader refuses text over its size and depth bounds before anything recursive touches it, and every failure comes
// back as a message that names the key where it happened ("segments[2].length: the number 1e999 is out of range"),
// never as an exception. Callers put the file or method name in front.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/reflect.h"

namespace engine {

struct JsonLimits {
  size_t maxBytes = 1 << 20;  ///< longer text is refused unread
  int maxDepth = 32;          ///< objects and arrays nested deeper are refused
  bool comments = false;      ///< allow // and /* */ comments (hand-edited files)
};

/// Parses `text` within `limits`. nullopt with `error` set ("key.path: what", or "what" at the top) on failure.
std::optional<Json> ParseJsonInput(std::string_view text, const JsonLimits& limits, std::string* error);

/// A short excerpt of outside text for a message: at most `max` bytes (cut on a UTF-8 boundary), "..." when cut.
std::string Excerpt(std::string_view text, size_t max = 60);
inline std::string Excerpt(const std::string& text, size_t max = 60) { return Excerpt(std::string_view(text), max); }
inline std::string Excerpt(const char* text, size_t max = 60) { return Excerpt(std::string_view(text), max); }
/// The same for a JSON value (dumped without recursion past the depth ParseJsonInput allows).
std::string Excerpt(const Json& value, size_t max = 60);

}  // namespace engine
