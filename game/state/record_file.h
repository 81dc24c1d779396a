// Vaulter — a record file in the persistent data folder: read whole and checked, or written whole and atomically.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/file_util.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"

namespace game::record_file {

/// A save file larger than this is not one of ours (the save record is about 2 KB); it is refused unread.
inline constexpr std::uintmax_t kMaxBytes = 16u << 20;

/// A file name as the controllers keep it ("/GameState.Gd"): a slash and one plain name, so the record can only
/// ever land directly in the data folder.
inline bool IsPlainFileName(const std::string& fileName) {
  if (fileName.size() < 2 || fileName[0] != '/') return false;
  const std::string name = fileName.substr(1);
  return name != "." && name != ".." && name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

/// Reads `path` into `out` (Record has FromNrbf). False with a reason when the file cannot be read or is not the
/// record.
template <class Record>
bool Read(const std::string& path, Record& out, std::string* error) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    if (error) *error = "cannot read it: " + ec.message();
    return false;
  }
  if (size > kMaxBytes) {
    if (error) *error = "it is " + std::to_string(size) + " bytes, too large for a record";
    return false;
  }
  const auto bytes = engine::files::Read(path);
  if (!bytes) {
    if (error) *error = "cannot read it";
    return false;
  }
  engine::nrbf::Value tree;
  std::string why;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (!engine::nrbf::TryRead(std::span<const std::uint8_t>(data, bytes->size()), tree, why)) {
    if (error) *error = why;
    return false;
  }
  Record r;
  if (!FromNrbf(tree, r, &why)) {
    if (error) *error = "not the expected record: " + why;
    return false;
  }
  out = std::move(r);
  return true;
}

/// The bytes of a record's file.
template <class Record>
std::string Bytes(const Record& r) {
  const std::vector<std::uint8_t> b = engine::nrbf::Write(ToNrbf(r));
  return std::string(b.begin(), b.end());
}

/// Replaces `path` with the record: temporary file, flushed to disk, renamed over the old one.
template <class Record>
bool Write(const std::string& path, const Record& r, std::string* error) {
  std::string bytes;
  try {
    bytes = Bytes(r);
  } catch (const engine::nrbf::WriteError& e) {
    if (error) *error = e.what();
    return false;
  }
  engine::files::MakeDirs(std::filesystem::path(path).parent_path().string());
  return engine::files::WriteAtomic(path, bytes, error);
}

/// The load step both record controllers share. Reads `fileName` of the data folder into `record` and returns
/// true; returns false when the caller must build a fresh record: no file yet (the first run), a file name that is
/// not a plain name, or a file that cannot be read. An unreadable file is kept aside, never overwritten: when it
/// cannot even be moved, `noSave` says why and the run must not save over it. `owner` and `what` name the
/// controller and the file in the log ("PlayerDataController", "save file").
template <class Record>
bool LoadOrKeepAside(const std::string& owner, const std::string& what, const std::string& fileName, Record& record,
                     std::string& noSave) {
  if (!IsPlainFileName(fileName)) {
    engine::Debug::LogError(owner + ": the file name \"" + fileName +
                            "\" is not a plain name in the data folder; the record is kept in memory only");
    noSave = "the file name \"" + fileName + "\" is not a plain name in the data folder";
    return false;
  }
  const std::string path = engine::Application::persistentDataPath() + fileName;
  if (!engine::files::Exists(path)) return false;
  engine::Debug::Log("Path " + engine::Application::persistentDataPath() + fileName);
  std::string error;
  if (Read(path, record, &error)) return true;
  const std::string aside = engine::files::KeepAside(path);
  if (aside.empty()) {
    noSave = path + " could not be moved aside";
    engine::Debug::LogError(owner + ": the " + what + " " + path + " cannot be read (" + error +
                            ") and cannot be moved aside; it is left as it is and this run's progress is not saved");
  } else {
    engine::Debug::LogError(owner + ": the " + what + " " + path + " cannot be read (" + error + "); it is kept as " +
                            aside + " and a fresh record is started");
  }
  return false;
}

}  // namespace game::record_file
