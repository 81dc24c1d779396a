/*
 * Serves GET requests on a loopback TCP port from background threads. The constructor opens the
 * socket and starts one accepting thread, which gives each connection a thread of its own that
 * reads the request, asks the handler for a reply, sends it and closes the socket. The polling
 * waits are short and recheck a shared stop flag, which the destructor sets before joining.
 */
#include "hostapp/loopback_http_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostapp {

namespace {

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
  }
}

bool SendAll(int fd, const std::string& data, const std::atomic<bool>& stop) {
  size_t sent = 0;
  while (sent < data.size() && !stop) {
    // send may take only part of the data, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
    // client that hung up into an error return; without it SIGPIPE would by default end the whole
    // process.
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return sent == data.size();
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    error_ = std::string("socket: ") + std::strerror(errno);
    return;
  }
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose; getsockname below writes the chosen port back into addr, still
  // in network byte order.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    // Taken before close, which may change errno.
    error_ = std::string("cannot listen on 127.0.0.1: ") + std::strerror(errno);
    ::close(fd);
    return;
  }
  // Set only after every call above succeeded, since running() tests it, and before the thread
  // starts, since Serve reads it.
  listenFd_ = fd;
  port_ = ntohs(addr.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  // Only after the join, because Serve polls and accepts on this descriptor.
  if (listenFd_ >= 0) ::close(listenFd_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::Serve() {
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    // One thread per connection, so a slow answer holds up no other; all are joined when the server stops.
    std::erase_if(connections_, [](Connection& c) {
      // Setting `done` is the thread's last step, so this join returns almost at once and the
      // accepting loop is not held up.
      if (!c.done->load()) return false;
      c.thread.join();
      return true;
    });
    // Shared, because the Connection moves when the vector grows or is pruned while its thread
    // still has to reach the flag.
    auto done = std::make_shared<std::atomic<bool>>(false);
    connections_.push_back({std::thread([this, fd, done] {
                              Answer(fd);
                              ::close(fd);
                              *done = true;
                            }),
                            done});
  }
  for (Connection& c : connections_) c.thread.join();
  connections_.clear();
}

void LoopbackHttpServer::Answer(int fd) {
  // Read the request head (bounded in size and time).
  std::string head;
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 && !stop_ &&
         std::chrono::steady_clock::now() < until) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[2048];
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    head.append(buf, static_cast<size_t>(n));
  }
  Reply reply;
  size_t lineEnd = head.find("\r\n");
  std::string line = head.substr(0, lineEnd);
  // For "GET /a.png?x=1 HTTP/1.1" the spaces are at 3 and 14, the path between them is
  // "/a.png?x=1", and cutting the query leaves "/a.png". With a single space sp1 equals sp2 and
  // the answer is 400.
  size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (lineEnd == std::string::npos || sp1 == std::string::npos || sp2 <= sp1) {
    reply = {400, "text/plain", "bad request\n"};
  } else if (line.substr(0, sp1) != "GET") {
    reply = {405, "text/plain", "only GET\n"};
  } else {
    std::string path = line.substr(sp1 + 1, sp2 - sp1 - 1);
    if (size_t q = path.find('?'); q != std::string::npos) path.resize(q);
    reply = handler_ ? handler_(path) : Reply{404, "text/plain", "not found\n"};
  }
  // A slow answer: wait in small steps so that stopping the server is never held up.
  auto wakeAt = std::chrono::steady_clock::now() + std::chrono::duration<double>(reply.delaySeconds);
  while (!stop_ && std::chrono::steady_clock::now() < wakeAt) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (stop_) return;
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
                    "\r\nContent-Type: " + reply.contentType + "\r\nContent-Length: " +
                    std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
  SendAll(fd, out, stop_);
  ++served_;
}

}  // namespace hostapp
