// Vaulter engine — pictures fetched over HTTP for the interface (native advertisement cards and icons).
//
//   auto& pictures = engine::Runtime::Current().System<engine::WebPictures>();
//   pictures.Fetch("https://cdn.example/card.png", [img = Ref<ui::Image>(image)](WebPictures::Result r) {
//     if (img && r.sprite) img->sprite = r.sprite;            // runs on the main thread, frame step 6
//   });
//
// The transfer and the decoding run on one worker thread of this system; the worker touches no game object. Its
// finished results wait in a queue that the main thread drains at the end of each frame (frame step 6, before the
// picture is drawn), where the callbacks run and the sprites are made. Only http and https addresses are fetched
// (redirects too), each within a time limit and a size cap; PNG and JPEG are decoded. A failure hands the callback
// no sprite and a reason, and is logged with the address.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/sprite.h"

namespace engine {

class WebPictures : public RuntimeSystem {
 public:
  struct Result {
    std::string url;
    /// The picture, or nullptr when the fetch failed.
    ui::SpritePtr sprite;
    /// Why it failed ("HTTP status 404", "timed out after 8 s", ...); empty on success.
    std::string error;
  };
  using Callback = std::function<void(Result)>;

  struct Limits {
    /// Whole transfer, connection included.
    double timeoutSeconds = 8.0;
    /// Largest body accepted; a larger one is cut off and refused.
    size_t maxBytes = 4u << 20;
    /// Largest picture accepted after decoding, per side.
    int maxSide = 4096;
  };

  WebPictures();
  ~WebPictures() override;

  /// Queues a download; `done` runs on the main thread at the end of the frame in which it finished.
  void Fetch(const std::string& url, Callback done);
  /// Downloads queued or running, plus finished ones whose callbacks have not run yet.
  int pending() const;
  Limits limits;

  /// Frame step 6: runs the callbacks of finished downloads.
  void OnEndOfFrame() override;
  /// Runs the finished callbacks now (tests that wait without running frames).
  void DeliverFinished();

  /// Checks an address before it is fetched: http:// or https:// with a host. Empty when fine, else why not.
  static std::string CheckAddress(const std::string& url);
  /// Decodes PNG or JPEG bytes into RGBA rows bottom-up; false with `error` set for anything else.
  static bool Decode(const std::string& bytes, int maxSide, int* width, int* height, std::vector<uint8_t>* rgba,
                     std::string* error);

 private:
  // A job crosses to the worker and back; its callback never does (it stays in callbacks_ on the main thread).
  struct Job {
    uint64_t id = 0;
    std::string url;
    Limits limits;
    // Filled by the worker:
    std::string error;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
  };
  void WorkerLoop();
  static void Transfer(Job& job, const std::atomic<bool>& cancel);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queued_;
  std::deque<Job> finished_;
  int running_ = 0;
  bool stopping_ = false;
  std::atomic<bool> cancel_{false};  // ends a transfer in progress when the system goes
  uint64_t nextId_ = 0;
  std::vector<std::pair<uint64_t, Callback>> callbacks_;  // main thread only
  std::thread worker_;
};

}  // namespace engine
