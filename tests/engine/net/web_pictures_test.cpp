/*
 * Checks that pictures fetched over HTTP arrive as sprites, or as an error with its reason, using
 * a server on the same machine. Encode makes small pictures in memory, and the server's handler
 * picks a reply by path. Transfers run on workers, while callbacks run on the main thread at the
 * end of a frame, so a test has to keep running frames to receive anything. The tests cover good
 * and failing replies, the moment of hand-over, and destruction in the middle of a transfer.
 */
#include "engine/net/web_pictures.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <chrono>
#include <thread>

#include "engine/core/core.h"
#include "hostapp/loopback_http_server.h"

namespace engine {
namespace {

using hostapp::LoopbackHttpServer;

std::string Encode(int w, int h, bool jpeg) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      // Top row red, the rest blue: tells whether the rows were flipped the right way.
      p[0] = y == 0 ? 255 : 0;
      p[1] = 0;
      p[2] = y == 0 ? 0 : 255;
      p[3] = 255;
    }
  std::string out;
  // The encoder may hand over its output in several pieces, so each is appended. The lambda
  // captures nothing because it must convert to a plain function pointer; the string travels
  // through ctx.
  auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); };
  // JPEG is lossy, which is why the colour checks further down leave a margin instead of expecting
  // exact values.
  if (jpeg) stbi_write_jpg_to_func(sink, &out, w, h, 4, px.data(), 95);
  else stbi_write_png_to_func(sink, &out, w, h, 4, px.data(), w * 4);
  return out;
}

class WebPicturesTest : public ::testing::Test {
 protected:
  WebPicturesTest() {
    Debug::SetEchoToStderr(false);
    Debug::SetWriteLogFile(false);
  }
  // Runs frames until every download has been handed over (bounded by real time: the transfers are real).
  void RunUntilDone(WebPictures& pictures, double seconds = 10) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Giving up at the deadline leaves pending() above 0, so the caller has to check it
    // afterwards.
    while (pictures.pending() > 0 && std::chrono::steady_clock::now() < until) {
      rt.RunFrame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  Runtime rt;
};

TEST_F(WebPicturesTest, DownloadsFromALoopbackServer) {
  // The handler refers to these strings, so they are declared before the server and outlive it.
  const std::string png = Encode(8, 4, false), jpeg = Encode(16, 8, true);
  LoopbackHttpServer server([&](const std::string& path) -> LoopbackHttpServer::Reply {
    if (path == "/card.png") return {200, "image/png", png};
    if (path == "/photo.jpg") return {200, "image/jpeg", jpeg};
    if (path == "/slow.png") return {200, "image/png", png, 3.0};
    if (path == "/huge.png") return {200, "image/png", std::string(5000, 'x')};
    if (path == "/broken.png") return {200, "image/png", png.substr(0, png.size() / 2)};
    if (path == "/text.png") return {200, "text/html", "<html>not a picture</html>"};
    return {404, "text/plain", "not found"};
  });
  ASSERT_TRUE(server.running()) << server.error();

  struct Case {
    std::string url;
    int width;           // 0: the fetch fails
    const char* reason;  // a fragment of the error
  };
  const std::vector<Case> cases = {
      {server.Url("/card.png"), 8, ""},
      {server.Url("/photo.jpg"), 16, ""},
      {server.Url("/missing.png"), 0, "HTTP status 404"},
      {server.Url("/slow.png"), 0, "timed out"},
      {server.Url("/huge.png"), 0, "larger than 1000 bytes"},
      {server.Url("/broken.png"), 0, "broken picture"},
      {server.Url("/text.png"), 0, "not a PNG or JPEG"},
      {"file:///etc/passwd", 0, "only http:// and https://"},
      {"ftp://127.0.0.1/x.png", 0, "only http:// and https://"},
      {"http:///nohost.png", 0, "names no host"},
  };
  auto& pictures = rt.System<WebPictures>();
  // Tight limits make the bad cases quick: the 3.0 of /slow.png exceeds 0.5 s and the 5000 bytes
  // of /huge.png exceed 1000. Both good pictures still have to fit.
  pictures.limits.timeoutSeconds = 0.5;
  pictures.limits.maxBytes = 1000;
  const auto mainThread = std::this_thread::get_id();
  // Sized up front because the callbacks write by index, in whatever order the transfers end.
  std::vector<WebPictures::Result> results(cases.size());
  std::vector<int> calls(cases.size(), 0);
  for (size_t i = 0; i < cases.size(); ++i)
    pictures.Fetch(cases[i].url, [&, i](WebPictures::Result r) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread) << "callbacks run on the main thread";
      results[i] = std::move(r);
      ++calls[i];
    });
  Debug::Capture log;
  RunUntilDone(pictures);
  // Stops here if the deadline passed, since the results below would be incomplete.
  ASSERT_EQ(pictures.pending(), 0);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    // Exactly one callback per fetch, also for addresses refused for their scheme or missing host.
    EXPECT_EQ(calls[i], 1);
    EXPECT_EQ(results[i].url, cases[i].url);
    if (cases[i].width) {
      ASSERT_TRUE(results[i].sprite) << results[i].error;
      EXPECT_EQ(results[i].sprite->textureWidth(), cases[i].width);
      // The good pictures are twice as wide as high: 8 by 4 and 16 by 8.
      EXPECT_EQ(results[i].sprite->textureHeight(), cases[i].width / 2);
      // Rows are kept bottom-up: the picture's top row (red) is the sprite's last.
      Color top = results[i].sprite->GetPixel(0, cases[i].width / 2 - 1);
      EXPECT_GT(top.r, 0.8f);
      EXPECT_LT(results[i].sprite->GetPixel(0, 0).r, 0.2f);
    } else {
      EXPECT_FALSE(results[i].sprite);
      EXPECT_NE(results[i].error.find(cases[i].reason), std::string::npos) << results[i].error;
      // The log names the address and why.
      EXPECT_TRUE(log.Contains(cases[i].url));
    }
  }
}

TEST_F(WebPicturesTest, NothingIsHandedOverBeforeTheEndOfAFrame) {
  const std::string png = Encode(4, 2, false);
  LoopbackHttpServer server([&](const std::string&) { return LoopbackHttpServer::Reply{200, "image/png", png}; });
  auto& pictures = rt.System<WebPictures>();
  bool done = false;
  pictures.Fetch(server.Url("/a.png"), [&](WebPictures::Result) { done = true; });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // the transfer has long finished
  EXPECT_FALSE(done) << "the worker must not run the callback itself";
  // A single frame must be enough to deliver a finished transfer.
  rt.RunFrame(1.0 / 60);
  EXPECT_TRUE(done);
}

TEST_F(WebPicturesTest, GoingAwayMidTransferStopsTheWorkerAtOnce) {
  LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Reply{200, "image/png", "x", 30}; });
  auto start = std::chrono::steady_clock::now();
  {
    // A local object instead of the runtime's own, so that the end of this block destroys it while
    // the transfer is running.
    WebPictures pictures;  // 8 s time limit: only cancelling ends the transfer sooner
    pictures.Fetch(server.Url("/slow.png"), [](WebPictures::Result) { ADD_FAILURE(); });
    // Gives the worker time to get into the transfer before it is cancelled.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // 5 s lies below both the 8 s limit and the server's 30, so waiting for either would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace engine
