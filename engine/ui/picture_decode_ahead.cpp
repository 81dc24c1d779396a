/*
 * A shared map from file path to decoded picture links callers with detached worker threads. Start
 * inserts unfinished entries and launches a worker that fills them in; Take waits until its entry
 * is done, then removes it. Map access is guarded by one mutex, while decoding runs outside it.
 * Erasing an entry cancels it: the worker drops a result whose key is gone, and a waiting Take
 * comes back empty.
 */
#include "engine/ui/picture_decode_ahead.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/ui/sprite.h"

namespace engine::ui {

namespace {
struct Entry {
  bool done = false, ok = false;
  int width = -1, height = -1;
  std::vector<uint8_t> pixels;
};
struct Shared {
  std::mutex mutex;
  std::condition_variable finished;
  std::map<std::string, Entry> entries;
};
/// Held by the workers too, so a worker still decoding at exit never touches freed state.
const std::shared_ptr<Shared>& State() {
  static const std::shared_ptr<Shared> state = std::make_shared<Shared>();
  return state;
}
}  // namespace

void PictureDecodeAhead::Start(std::vector<std::string> pngFiles) {
  std::shared_ptr<Shared> state = State();
  std::vector<std::string> fresh;
  {
    std::lock_guard<std::mutex> lock(state->mutex);
    // The map copies the key, so the string can still be moved into the work list. Handing over
    // {a, b, a} queues a and b once each.
    for (std::string& f : pngFiles)
      if (state->entries.emplace(f, Entry{}).second) fresh.push_back(std::move(f));
  }
  if (fresh.empty()) return;
  std::thread([state, files = std::move(fresh)] {
    for (const std::string& f : files) {
      Entry e;
      std::string reason;  // the main thread names the problem when it decodes the file itself
      e.ok = Sprite::DecodePng(f, &e.width, &e.height, &e.pixels, &reason);
      e.done = true;
      // Locked only after decoding, so a slow picture does not hold up callers asking for others.
      std::lock_guard<std::mutex> lock(state->mutex);
      auto it = state->entries.find(f);
      if (it != state->entries.end()) it->second = std::move(e);  // gone: forgotten while it decoded
      state->finished.notify_all();
    }
  }).detach();
}

std::optional<std::vector<uint8_t>> PictureDecodeAhead::Take(const std::string& png, int width, int height) {
  const std::shared_ptr<Shared>& state = State();
  std::unique_lock<std::mutex> lock(state->mutex);
  auto it = state->entries.find(png);
  if (it == state->entries.end()) return std::nullopt;
  state->finished.wait(lock, [&] {
    // Looked up afresh on each wake-up: the lock is released while waiting, and a Forget in that
    // time would leave the old iterator dangling.
    it = state->entries.find(png);
    return it == state->entries.end() || it->second.done;
  });
  if (it == state->entries.end()) return std::nullopt;
  Entry e = std::move(it->second);
  // Removed even when the decode failed or the size differs, so a second Take returns empty at
  // once.
  state->entries.erase(it);
  if (!e.ok || e.width != width || e.height != height) return std::nullopt;
  return std::move(e.pixels);
}

void PictureDecodeAhead::Forget() {
  const std::shared_ptr<Shared>& state = State();
  std::lock_guard<std::mutex> lock(state->mutex);
  state->entries.clear();
  // Without this wake-up, a Take waiting for an erased entry could sleep on with no worker left to
  // finish it.
  state->finished.notify_all();
}

void PictureDecodeAhead::Forget(const std::string& png) {
  const std::shared_ptr<Shared>& state = State();
  std::lock_guard<std::mutex> lock(state->mutex);
  state->entries.erase(png);
  state->finished.notify_all();
}

size_t PictureDecodeAhead::waiting() {
  const std::shared_ptr<Shared>& state = State();
  std::lock_guard<std::mutex> lock(state->mutex);
  return state->entries.size();
}

}  // namespace engine::ui
