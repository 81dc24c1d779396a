// Runs mono's BinaryFormatter beside our reader and writer: compiles tests/engine/nrbf/mono/SaveRecords.cs with mcs
// once per test process and runs it with an argument vector (no shell). Also prints a value tree in the same
// canonical text as the C# program, so both sides can be compared line by line.
#pragma once

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/nrbf/value.h"

extern char** environ;

namespace nrbf_mono {

namespace fs = std::filesystem;

struct RunResult {
  int status = -1;  // exit status, -1 when the program could not be started or was killed
  std::string out;
};

/// Runs argv[0] (looked up in PATH) and collects its standard output.
inline RunResult Run(const std::vector<std::string>& args) {
  RunResult r;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return r;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.out.append(buf, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream ss(path);
  std::string dir;
  while (std::getline(ss, dir, ':')) {
    if (!dir.empty() && access((fs::path(dir) / tool).c_str(), X_OK) == 0) return true;
  }
  return false;
}

/// The compiled C# program, or why there is none.
struct Harness {
  bool available = false;
  std::string why;
  fs::path dir;  // scratch folder of this process
  fs::path exe;

  /// Runs the C# program with the given arguments.
  RunResult Mono(std::vector<std::string> args) const {
    args.insert(args.begin(), {"mono", exe.string()});
    return Run(args);
  }

  static const Harness& Get() {
    static const Harness h = Make();
    return h;
  }

 private:
  static Harness Make() {
    Harness h;
    if (!OnPath("mcs")) {
      h.why = "mcs is not installed (Debian package mono-mcs): mono interoperability not checked";
      return h;
    }
    if (!OnPath("mono")) {
      h.why = "mono is not installed (Debian package mono-runtime): mono interoperability not checked";
      return h;
    }
    std::string tmpl = (fs::temp_directory_path() / "vaulter-mono-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
      h.why = "cannot create a scratch folder";
      return h;
    }
    h.dir = tmpl;
    // The scratch folder goes when the test process ends.
    struct Cleanup {
      fs::path dir;
      ~Cleanup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
      }
    };
    static Cleanup cleanup{h.dir};
    // The output name makes the assembly "Assembly-CSharp", the library the game's records live in.
    h.exe = h.dir / "Assembly-CSharp.exe";
    const std::string src = std::string(VAULTER_SOURCE_DIR) + "/tests/engine/nrbf/mono/SaveRecords.cs";
    RunResult c = Run({"mcs", "-nologo", "-out:" + h.exe.string(), src});
    if (c.status != 0) {
      h.why = "mcs failed to compile " + src + ": " + c.out;
      return h;
    }
    h.available = true;
    return h;
  }
};

inline std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& b) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// ----- canonical text, as SaveRecords.cs prints it -----

/// The short .NET name of a declared type: "Int32", "String", "List`1", "PlayerCar".
inline std::string ShortName(const engine::nrbf::TypeRef& t) {
  using engine::nrbf::BinaryType;
  switch (t.kind) {
    case BinaryType::Primitive: return engine::nrbf::PrimitiveName(t.primitive);
    case BinaryType::String: return "String";
    case BinaryType::Object: return "Object";
    case BinaryType::SystemClass:
    case BinaryType::Class: {
      std::string n = t.className.substr(0, t.className.find("[["));
      const auto dot = n.rfind('.');
      return dot == std::string::npos ? n : n.substr(dot + 1);
    }
    default: return engine::nrbf::Describe(t);
  }
}

inline void Dump(std::string& out, const std::string& path, const std::string& type, const engine::nrbf::Value& v) {
  using namespace engine::nrbf;
  out += path + ":" + type + "=";
  char buf[32];
  if (v.IsNull()) {
    out += "null\n";
  } else if (const auto* i = v.As<std::int32_t>()) {
    out += std::to_string(*i) + "\n";
  } else if (const auto* b = v.As<bool>()) {
    out += *b ? "true\n" : "false\n";
  } else if (const auto* f = v.As<float>()) {
    std::uint32_t bits;
    std::memcpy(&bits, f, 4);
    std::snprintf(buf, sizeof buf, "0x%08x\n", bits);
    out += buf;
  } else if (const std::string* s = v.AsString()) {
    out += '"';
    for (unsigned char c : *s) {
      std::snprintf(buf, sizeof buf, "%02x", c);
      out += buf;
    }
    out += "\"\n";
  } else if (const List* l = v.AsList()) {
    out += "list count=" + std::to_string(l->items.size()) + " capacity=" + std::to_string(l->capacity) +
           " version=" + std::to_string(l->version) + "\n";
    for (std::size_t k = 0; k < l->items.size(); ++k)
      Dump(out, path + "[" + std::to_string(k) + "]", ShortName(l->element), l->items[k]);
  } else if (const Object* o = v.AsObject()) {
    out += "object " + o->className + "\n";
    for (const Member& m : o->members) Dump(out, path + "." + m.name, ShortName(m.type), m.value);
  } else {
    out += "unprintable " + Describe(v) + "\n";
  }
}

/// The canonical text of a record tree rooted at an object.
inline std::string Canonical(const engine::nrbf::Value& root) {
  std::string out;
  const auto* o = root.AsObject();
  Dump(out, "root", o ? o->className : "?", root);
  return out;
}

}  // namespace nrbf_mono
