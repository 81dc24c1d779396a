// Vaulter engine — small file helpers shared by everything that stores data.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine::files {

/// Whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> Read(const std::string& path);
/// Whole file as bytes, for files that come from outside: only a regular file of at most `maxBytes` (a device such as
/// /dev/zero, a folder or a bigger file is refused unread). nullopt with a reason naming the file on failure.
std::optional<std::string> ReadLimited(const std::string& path, size_t maxBytes, std::string* error = nullptr);
/// The first `headBytes` of a file checked as ReadLimited checks it (regular, at most `maxBytes`), and its whole
/// size in `fileSize`: enough to read a header without holding the file in memory.
std::optional<std::string> ReadHead(const std::string& path, size_t headBytes, size_t maxBytes, size_t* fileSize,
                                    std::string* error = nullptr);
/// Replaces `path` atomically: writes a temporary file of its own beside it (two writers never share one), flushes it to disk, renames it over the old one.
/// A crash at any point leaves either the old or the new file, whole. False (with a reason) on failure.
bool WriteAtomic(const std::string& path, const std::string& data, std::string* error = nullptr);
/// Moves a broken file aside as "<path>.broken-YYYYMMDD-HHMMSS" (never deletes it); returns the new name or empty.
std::string KeepAside(const std::string& path);
bool Exists(const std::string& path);
/// Creates a folder and its parents; true when it exists afterwards.
bool MakeDirs(const std::string& dir);

/// Tests only: replaces the flush WriteAtomic uses (nullptr puts fsync back), so a failing disk can be played.
void SetFileSyncForTesting(int (*sync)(int));

}  // namespace engine::files
