// A private X server (Xvfb) for window tests and benchmarks, on a display number it picks itself.
//
// Start() launches `Xvfb -displayfd` (so two runs never fight over a display), waits until it is ready and points
// DISPLAY at it; Mesa's software renderer (llvmpipe) then gives every run the same OpenGL. The server is stopped
// (by its process id) when the session ends.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace engine::testing {

/// Full path of an executable found on PATH, or empty.
inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string candidate = p.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

/// Runs a program with extra environment entries; returns its exit status, or -1 when it could not start, or -2
/// when it was killed after `timeoutSeconds`. Its output goes to `logPath` (or is dropped when empty).
inline int RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                      double timeoutSeconds, const std::string& logPath = {}) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  for (const auto& kv : extraEnv) {
    std::string key = kv.substr(0, kv.find('=') + 1);
    std::erase_if(env, [&](const std::string& s) { return s.rfind(key, 0) == 0; });
    env.push_back(kv);
  }
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  std::string out = logPath.empty() ? "/dev/null" : logPath;
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&fa, 1, 2);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (true) {
    int status = 0;
    pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

class XvfbSession {
 public:
  /// Starts a server with one screen of width × height × 24 bits. nullptr, with the reason, when Xvfb is not
  /// installed or does not come up.
  static std::unique_ptr<XvfbSession> Start(int width, int height, std::string* why) {
    std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
      *why = "Xvfb is not installed (tools/install-deps.sh test installs xvfb and Mesa)";
      return nullptr;
    }
    int fds[2];
    if (::pipe(fds) != 0) {
      *why = "no pipe for Xvfb's display number";
      return nullptr;
    }
    std::string fdArg = std::to_string(fds[1]);
    std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::vector<std::string> argv{xvfb, "-displayfd", fdArg, "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    // Neither output stays with the test's own: a test that aborts leaves no server holding its output open (a test
    // runner would wait on it for ever).
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, xvfb.c_str(), &fa, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    ::close(fds[1]);
    if (rc != 0) {
      ::close(fds[0]);
      *why = "Xvfb could not be started";
      return nullptr;
    }
    auto session = std::unique_ptr<XvfbSession>(new XvfbSession(pid));
    // Xvfb writes the display number once it accepts connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (::poll(&p, 1, 200) > 0) {
        char buf[32];
        ssize_t n = ::read(fds[0], buf, sizeof(buf));
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos) break;
      }
    }
    ::close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
      *why = "Xvfb did not report a display within 20 s";
      return nullptr;
    }
    session->display_ = ":" + number;
    return session;
  }

  ~XvfbSession() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      for (int i = 0; i < 40 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (::waitpid(pid_, &status, WNOHANG) == 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
      }
    }
  }

  /// ":<n>", for DISPLAY.
  const std::string& display() const { return display_; }
  /// The environment a child or this process needs to draw there with Mesa's software renderer.
  std::vector<std::string> Environment() const {
    return {"DISPLAY=" + display_, "LIBGL_ALWAYS_SOFTWARE=1", "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
  }
  /// Points this process at the server.
  void UseInThisProcess() const {
    for (const auto& kv : Environment()) {
      size_t eq = kv.find('=');
      ::setenv(kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), 1);
    }
  }

 private:
  explicit XvfbSession(pid_t pid) : pid_(pid) {}
  pid_t pid_ = 0;
  std::string display_;
};

}  // namespace engine::testing
