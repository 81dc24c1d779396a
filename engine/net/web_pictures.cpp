/*
 * Fetches pictures over HTTP on one worker thread and hands them out as sprites at the end of a
 * frame. A job goes from Fetch into queued_, through Transfer and Decode on the worker, into
 * finished_, and from there to its callback in DeliverFinished. The mutex guards the two queues
 * and the stop flag. callbacks_ and nextId_ are used without it, so Fetch, pending and
 * DeliverFinished have to be called from one and the same thread.
 */
#include "engine/net/web_pictures.h"

#include <algorithm>
#include <cstring>
#include <stb_image.h>

#include "engine/core/debug.h"
#include "engine/core/picture_limits.h"
#include "engine/net/curl_library.h"

namespace engine {

namespace {

// What WriteBody gathers during one transfer. tooBig records why it stopped, which curl's own
// error code would not tell.
struct Body {
  std::string bytes;
  size_t cap = 0;
  bool tooBig = false;
};

// Checks before appending, so the body never grows beyond cap: with a cap of 1000 and 900 bytes
// held, a chunk of 200 is refused whole. This also covers servers that don't announce a length,
// where curl's own size limit can't act beforehand.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  size_t n = size * count;
  if (body->bytes.size() + n > body->cap) {
    body->tooBig = true;
    return 0;  // makes curl stop with CURLE_WRITE_ERROR
  }
  body->bytes.append(data, n);
  return n;
}

// Curl calls this regularly during a transfer; a nonzero result aborts it. That is how the
// destructor gets out of a slow download.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// %g drops trailing zeros: 10.0 gives "10 s" and 2.5 gives "2.5 s".
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

// Started in the body, when the members are already constructed, because the loop uses the mutex
// and the queues at once.
WebPictures::WebPictures() {
  worker_ = std::thread([this] { WorkerLoop(); });
}

// Waiting jobs are dropped and their callbacks are not called. stopping_ is set under the lock so
// that the worker can't miss it between testing its condition and going to sleep. cancel_ ends a
// transfer in progress, which keeps the join short.
WebPictures::~WebPictures() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queued_.clear();
  }
  cancel_ = true;
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Returns the reason for refusing an address, or an empty string when it may be fetched. The
// schemes are matched in lower case only.
std::string WebPictures::CheckAddress(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  // The host begins after the scheme, at 7 or 8; 0 stands for neither scheme.
  size_t hostStart = starts("http://") ? 7 : starts("https://") ? 8 : 0;
  if (!hostStart) return "only http:// and https:// addresses are fetched";
  if (hostStart >= url.size() || url[hostStart] == '/') return "the address names no host";
  // Unsigned, so that bytes from 0x80 up (UTF-8) don't turn negative and count as control
  // characters.
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return "the address contains spaces or control characters";
  return {};
}

// The callback never runs inside this call, not even for a bad address: that job skips the worker
// and goes straight to finished_, so callers see one behaviour for success and failure.
void WebPictures::Fetch(const std::string& url, Callback done) {
  uint64_t id = ++nextId_;
  callbacks_.emplace_back(id, std::move(done));
  Job job;
  job.id = id;
  job.url = url;
  // Copied into the job, so later changes to limits affect only later fetches and the worker never
  // reads the shared value.
  job.limits = limits;
  if (std::string why = CheckAddress(url); !why.empty()) {
    job.error = why;
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(job));
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// Counts fetches whose callback has not been taken yet, including finished ones awaiting delivery.
int WebPictures::pending() const { return static_cast<int>(callbacks_.size()); }

void WebPictures::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested again after each wake-up, so a spurious one does no harm.
      wake_.wait(lock, [this] { return stopping_ || !queued_.empty(); });
      if (stopping_) return;
      job = std::move(queued_.front());
      queued_.pop_front();
      ++running_;
    }
    // Runs without the lock, so Fetch and DeliverFinished don't wait for the network.
    Transfer(job, cancel_);
    std::lock_guard lock(mutex_);
    --running_;
    if (stopping_) return;
    finished_.push_back(std::move(job));
  }
}

// Worker thread: plain data in, plain data out.
void WebPictures::Transfer(Job& job, const std::atomic<bool>& cancel) {
  std::string missing;
  const CurlLibrary* lib = CurlLibrary::Get(&missing);  // loaded here, on the worker, by the first transfer
  if (!lib) {
    job.error = "the HTTP client is missing: " + missing;
    return;
  }
  CURL* curl = lib->easy_init();
  if (!curl) {
    job.error = "the HTTP client could not start";
    return;
  }
  Body body;
  body.cap = job.limits.maxBytes;
  // Curl writes its message here while the handle lives, so the buffer must outlast easy_cleanup.
  // The leading zero marks that no message was written.
  char curlError[CURL_ERROR_SIZE] = {0};
  lib->easy_setopt(curl, CURLOPT_URL, job.url.c_str());
  lib->easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this a redirect could lead to a protocol that CheckAddress would have refused.
  lib->easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  lib->easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  lib->easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
  // Keeps curl from using signals for timeouts, which don't work well with threads.
  lib->easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Limits the whole transfer, connecting included; 2.5 seconds becomes 2500.
  lib->easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.timeoutSeconds * 1000));
  lib->easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.limits.timeoutSeconds * 1000));
  lib->easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
  lib->easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  lib->easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  lib->easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
  lib->easy_setopt(curl, CURLOPT_USERAGENT, "Vaulter");
  // Curl calls the progress function only when NOPROGRESS is off.
  lib->easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  lib->easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  // Curl passes plain void pointers; Progress puts the const back and only reads the flag.
  lib->easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
  CURLcode rc = lib->easy_perform(curl);
  long status = 0;
  // Has to come before the cleanup, which frees the handle the status is read from.
  lib->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  lib->easy_cleanup(curl);

  // Tested first, because a body stopped by WriteBody arrives as a general write error and would
  // otherwise be reported as a failed transfer.
  if (body.tooBig || rc == CURLE_FILESIZE_EXCEEDED) {
    job.error = "the picture is larger than " + std::to_string(job.limits.maxBytes) + " bytes";
  } else if (rc == CURLE_OPERATION_TIMEDOUT) {
    job.error = "timed out after " + Seconds(job.limits.timeoutSeconds);
  } else if (rc != CURLE_OK) {
    job.error = std::string("transfer failed: ") + (curlError[0] ? curlError : lib->easy_strerror(rc));
  } else if (status < 200 || status >= 300) {
    // Curl counts an error page such as a 404 as a successful transfer, so the status needs its
    // own test.
    job.error = "HTTP status " + std::to_string(status);
  } else {
    // An error left empty is what marks the job as a success in DeliverFinished.
    Decode(body.bytes, job.limits.maxSide, &job.width, &job.height, &job.rgba, &job.error);
  }
}

// Writes the size and pixels only on success; on failure it sets just the error.
bool WebPictures::Decode(const std::string& downloaded, int maxSide, int* width, int* height, std::vector<uint8_t>* rgba,
                         std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  const std::string bytes = pictures::WithoutUnsafePngChunks(downloaded);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool png = bytes.size() >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
  const bool jpeg = bytes.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
  // stb_image may be able to read other formats, so the signature check is what limits input to
  // these two.
  if (!png && !jpeg) return fail("not a PNG or JPEG picture");
  int w = 0, h = 0, channels = 0;
  // Reads only the header, so a picture with huge dimensions is refused before memory is spent on
  // its pixels.
  if (!stbi_info_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels))
    return fail(std::string("broken picture: ") + stbi_failure_reason());
  if (w <= 0 || h <= 0 || w > maxSide || h > maxSide)
    return fail("picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is outside 1 … " +
                std::to_string(maxSide));
  // The final 4 asks for RGBA whatever the file holds, and the row size below relies on it;
  // channels still receives the file's own count.
  unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!pixels) return fail(std::string("broken picture: ") + stbi_failure_reason());
  // Sprites keep their rows bottom-up.
  rgba->assign(static_cast<size_t>(w) * h * 4, 0);
  const size_t row = static_cast<size_t>(w) * 4;
  // stb_image gives the top row first. For a height of 3, row 0 goes to row 2, row 1 stays and row
  // 2 goes to row 0.
  for (int y = 0; y < h; ++y) std::memcpy(rgba->data() + (h - 1 - y) * row, pixels + y * row, row);
  stbi_image_free(pixels);
  *width = w;
  *height = h;
  return true;
}

void WebPictures::OnEndOfFrame() { DeliverFinished(); }

// Takes the finished jobs in one swap, so the lock is not held while sprites are made or callbacks
// run. A callback may therefore call Fetch; an address refused there is delivered on the next
// call.
void WebPictures::DeliverFinished() {
  std::deque<Job> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
  }
  for (Job& job : done) {
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(), [&](const auto& c) { return c.first == job.id; });
    if (it == callbacks_.end()) continue;
    // Moved out and erased before it is called, because a callback that fetches again adds to
    // callbacks_ and would make the iterator invalid.
    Callback callback = std::move(it->second);
    callbacks_.erase(it);
    Result result;
    result.url = job.url;
    if (job.error.empty()) {
      // Sprites are made here, on the delivering thread; the worker handles only plain pixels.
      result.sprite = ui::Sprite::Create(job.width, job.height, std::move(job.rgba));
    } else {
      result.error = job.error;
      Debug::LogWarning("picture \"" + job.url + "\" not shown: " + job.error);
    }
    if (callback) callback(std::move(result));
  }
}

}  // namespace engine
