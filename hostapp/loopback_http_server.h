// Vaulter desktop host — a small HTTP server on the loopback address, for the pictures of the house adverts.
//
// The phone's host hands the game native advertisements whose pictures live on a web server; the desktop host
// serves its own pictures the same way, so the game's picture download is the one it uses on the phone:
//
//   LoopbackHttpServer server([](const std::string& path) { return Reply{200, "image/png", bytes}; });
//   std::string url = server.Url("/UI/Sprites/menus/promo_1.png");    // "http://127.0.0.1:<port>/UI/..."
//
// It listens on 127.0.0.1 only, on a port the system picks, answers GET requests on threads of its own (the
// handler runs there, maybe on several at once: give it data, never game objects), and stops when destroyed.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hostapp {

class LoopbackHttpServer {
 public:
  struct Reply {
    int status = 200;
    std::string contentType = "application/octet-stream";
    std::string body;
    /// Seconds to wait before answering (a slow server, for tests of time limits).
    double delaySeconds = 0;
  };
  /// Answers the path of a GET request ("/UI/Sprites/x.png"; the query is cut off).
  using Handler = std::function<Reply(const std::string& path)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  /// False when no socket could be opened (the reason is in error()).
  bool running() const { return listenFd_ >= 0; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;
  /// Requests answered so far.
  int served() const { return served_; }

 private:
  void Serve();
  void Answer(int fd);

  Handler handler_;
  int listenFd_ = -1;
  int port_ = 0;
  std::string error_;
  std::atomic<bool> stop_{false};
  std::atomic<int> served_{0};
  std::thread thread_;
  struct Connection {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::vector<Connection> connections_;  // the serving thread's own
};

}  // namespace hostapp
