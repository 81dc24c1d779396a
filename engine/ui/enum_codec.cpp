/*
 * Compares a string with a C string of the same length byte by byte, folding case with the C
 * library's tolower.
 */
#include "engine/ui/enum_codec.h"

#include <cctype>
#include <cstring>

namespace engine::ui::detail {

bool EqualsNoCase(const std::string& a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace engine::ui::detail
