// The preferences file from any bytes: it reads (keeping what it can), and what the store then writes reads back
// whole, with nothing kept aside the second time.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/core/prefs.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
// The setup runs once per process, on the first call, and later calls just hand back the path. The
// process id in the name keeps fuzzers running side by side out of each other's files. Call it
// before touching PlayerPrefs, since it also points the data path here.
const std::string& Folder() {
  static const std::string dir = [] {
    std::string d = std::filesystem::temp_directory_path() / ("vaulter-prefs-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::SetWriteLogFile(false);
    engine::Application::SetPersistentDataPath(d);
    return d;
  }();
  return dir;
}

// It clears as well as reports: everything but prefs.json is deleted, so a second call sees only
// what appeared since the first.
bool AnythingKeptAside() {
  bool any = false;
  for (auto& e : std::filesystem::directory_iterator(Folder())) {
    if (e.path().filename().string().rfind("prefs.json.broken-", 0) == 0) any = true;
    if (e.path().filename() != "prefs.json") std::filesystem::remove(e.path());
  }
  return any;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = Folder() + "/prefs.json";
  // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
  // before Reload.
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
  engine::PlayerPrefs::Reload();
  (void)engine::PlayerPrefs::GetInt("TarnoCoins");
  const std::string before = engine::PlayerPrefs::ToJson();
  engine::PlayerPrefs::Save();
  // Called for its clearing alone. Arbitrary input may leave a broken copy behind, which would
  // otherwise fail the last check.
  AnythingKeptAside();
  engine::PlayerPrefs::Reload();
  FUZZ_CHECK(engine::PlayerPrefs::ToJson() == before, "what is saved reads back the same");
  FUZZ_CHECK(!AnythingKeptAside(), "a file the store wrote is never broken");
  return 0;
}
