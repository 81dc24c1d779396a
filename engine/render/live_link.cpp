/*
 * Turns shared values into numbered text links and back. One registry keeps two maps, number to
 * weak pointer and address to number; LiveLink fills them and ResolveLiveLink reads the first. The
 * pointers are weak, so a link does not keep its value alive.
 */
#include "engine/render/live_link.h"

#include <cstdlib>
#include <unordered_map>

namespace engine::render_detail {

namespace {
struct Registry {
  std::unordered_map<uint64_t, std::weak_ptr<void>> byId;
  std::unordered_map<const void*, uint64_t> byAddress;
  uint64_t next = 1;

  // Removes dead values from both maps; the address entry is found by searching for the number.
  void DropExpired() {
    for (auto it = byId.begin(); it != byId.end();) {
      if (it->second.expired()) {
        for (auto a = byAddress.begin(); a != byAddress.end(); ++a)
          if (a->second == it->first) {
            byAddress.erase(a);
            break;
          }
        it = byId.erase(it);
      } else {
        ++it;
      }
    }
  }
};
Registry& registry() {
  static Registry r;
  return r;
}
std::string Prefix(const char* kind) { return std::string("@live-") + kind + ":"; }
}  // namespace

std::string LiveLink(const std::shared_ptr<void>& value, const char* kind) {
  Registry& r = registry();
  if (auto it = r.byAddress.find(value.get()); it != r.byAddress.end()) {
    auto& weak = r.byId[it->second];
    // A matching address is not proof enough, so the stored pointer must still be alive and be
    // this same value.
    if (weak.lock() == value) return Prefix(kind) + std::to_string(it->second);
    // The address was reused by a new value after the old one died: give it a new number.
    r.byId.erase(it->second);
    r.byAddress.erase(it);
  }
  // Sweeps at sizes 512, 768 and so on, which spreads the cost of the full scan.
  if (r.byId.size() > 256 && r.byId.size() % 256 == 0) r.DropExpired();
  uint64_t id = r.next++;
  r.byId[id] = value;
  r.byAddress[value.get()] = id;
  return Prefix(kind) + std::to_string(id);
}

bool IsLiveLink(const std::string& text, const char* kind) {
  std::string p = Prefix(kind);
  // At least one digit must follow the prefix.
  if (text.size() <= p.size() || text.compare(0, p.size(), p) != 0) return false;
  for (size_t i = p.size(); i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

std::shared_ptr<void> ResolveLiveLink(const std::string& text, const char* kind) {
  if (!IsLiveLink(text, kind)) return nullptr;
  uint64_t id = std::strtoull(text.c_str() + Prefix(kind).size(), nullptr, 10);
  Registry& r = registry();
  auto it = r.byId.find(id);
  return it == r.byId.end() ? nullptr : it->second.lock();
}

}  // namespace engine::render_detail
