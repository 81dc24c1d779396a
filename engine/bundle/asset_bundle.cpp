/*
 * Turns a local zip archive into a folder mounted over Resources. LoadFromCacheOrDownload builds
 * the folder's name from the archive's name, version and file stamp, and calls UnpackBundle only
 * when that folder has no marker file. UnpackBundle goes over the entries twice: first to check
 * names, links and declared sizes, then to write the files while counting the bytes that really
 * come out. Unload, which the destructor also calls, takes the mount away again.
 */
#include "engine/bundle/asset_bundle.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <zip.h>

#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/prefab.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

/// Why an entry name may not be unpacked, or empty when it is a plain relative path.
std::string CheckEntryName(const std::string& name) {
  if (name.empty()) return "an entry has no name";
  // Backslashes and a colon in second place are refused because Windows paths such as C:\x use
  // them. The colon rule also refuses a relative name like "a:b".
  if (name[0] == '/' || name.find('\\') != std::string::npos || (name.size() > 1 && name[1] == ':'))
    return "entry \"" + name + "\" has an absolute path";
  size_t start = 0;
  // Compares whole segments: "a/../b" is refused at its second segment, while "a..b" is one
  // segment and passes. With "dir/" the last segment is empty, which is why start may equal the
  // size.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    std::string seg = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (seg == "..") return "entry \"" + name + "\" climbs out of the bundle";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The bytes are read as unsigned because UTF-8 bytes from 0x80 up would be negative in a signed
  // char and count as control characters.
  for (unsigned char c : name)
    if (c < 0x20) return "entry \"" + name + "\" has control characters in its name";
  return {};
}

bool IsLink(zip_t* z, zip_uint64_t i) {
  zip_uint8_t os = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, i, 0, &os, &attributes) != 0) return false;
  // Archives made on Unix keep the file mode in the upper 16 bits of the attributes, hence the
  // shift. Entries marked with another system are not taken for links.
  return os == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

std::string Stamp(const std::string& archive) {
  std::error_code ec;
  auto size = fs::file_size(archive, ec);
  auto time = fs::last_write_time(archive, ec).time_since_epoch().count();
  // Size and modification time go into the cache folder's name, so an archive replaced under the
  // same name and version is unpacked afresh.
  return std::to_string(size) + "-" + std::to_string(time);
}

}  // namespace

AssetBundle::Limits& AssetBundle::limits() {
  static Limits l;
  return l;
}

std::string AssetBundle::CacheFolder() { return Application::persistentDataPath() + "/bundle-cache"; }

bool AssetBundle::CacheReady() {
  std::error_code ec;
  fs::create_directories(CacheFolder(), ec);
  return fs::is_directory(CacheFolder(), ec);
}

bool UnpackBundle(const std::string& archive, const std::string& destination, const AssetBundle::Limits& limits,
                  std::string* error) {
  // Every failure ends here, even one to open the archive, and removes all of `destination`,
  // including what was there before the call. Callers must pass a folder they can afford to lose.
  auto fail = [&](const std::string& why) {
    if (error) *error = "bundle \"" + archive + "\": " + why;
    std::error_code ec;
    fs::remove_all(destination, ec);
    return false;
  };
  int code = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!z) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, code);
    std::string why = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    return fail("cannot be opened as a zip archive (" + why + ")");
  }
  // zip_discard closes the archive without writing changes, and the guard does so on every return
  // from here on.
  std::unique_ptr<zip_t, void (*)(zip_t*)> closer(z, [](zip_t* p) { zip_discard(p); });

  // Check everything before a single byte is written.
  zip_int64_t count = zip_get_num_entries(z, 0);
  if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries)
    return fail("holds " + std::to_string(count) + " entries, more than " + std::to_string(limits.maxEntries));
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) return fail("entry " + std::to_string(i) + " cannot be read");
    std::string name = st.name;
    if (std::string why = CheckEntryName(name); !why.empty()) return fail(why);
    if (IsLink(z, i)) return fail("entry \"" + name + "\" is a link");
    if ((st.valid & ZIP_STAT_SIZE) && st.size > limits.maxEntryBytes)
      return fail("entry \"" + name + "\" unpacks to " + std::to_string(st.size) + " bytes, more than " +
                  std::to_string(limits.maxEntryBytes));
    total += st.size;
    // Reaching the cap exactly is allowed: with the default limits four entries of 64 MiB make 256
    // MiB and pass, and one more byte is refused.
    if (total > limits.maxTotalBytes)
      return fail("unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes");
  }

  std::error_code ec;
  // Files left by an earlier attempt go first, so that they do not mix with this archive's
  // entries.
  fs::remove_all(destination, ec);
  fs::create_directories(destination, ec);
  if (ec) return fail("the cache folder \"" + destination + "\" cannot be made: " + ec.message());
  for (zip_int64_t i = 0; i < count; ++i) {
    std::string name = zip_get_name(z, i, 0);
    fs::path out = fs::path(destination) / name;
    // A trailing slash marks a folder entry. back() is valid because the first pass refused empty
    // names.
    if (name.back() == '/') {
      fs::create_directories(out, ec);
      continue;
    }
    // An archive need not list its folders, so the parents of each file are made here.
    fs::create_directories(out.parent_path(), ec);
    zip_file_t* f = zip_fopen_index(z, i, 0);
    if (!f) return fail("entry \"" + name + "\" cannot be read: " + zip_strerror(z));
    std::ofstream file(out, std::ios::binary);
    // The header's size is not trusted: the bytes are counted as they come.
    uint64_t written = 0;
    char buf[64 * 1024];
    zip_int64_t n;
    bool ok = static_cast<bool>(file);
    while (ok && (n = zip_fread(f, buf, sizeof buf)) > 0) {
      written += static_cast<uint64_t>(n);
      if (written > limits.maxEntryBytes) {
        zip_fclose(f);
        return fail("entry \"" + name + "\" unpacks to more than " + std::to_string(limits.maxEntryBytes) + " bytes");
      }
      file.write(buf, n);
      ok = static_cast<bool>(file);
    }
    const bool readError = n < 0;
    zip_fclose(f);
    if (readError) return fail("entry \"" + name + "\" is damaged");
    if (!ok) return fail("entry \"" + name + "\" cannot be written to the cache");
  }
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromCacheOrDownload(const std::string& path, int version,
                                                                  std::string* error) {
  std::string archive = path.rfind("file://", 0) == 0 ? path.substr(7) : path;
  std::error_code ec;
  if (archive.find("://") != std::string::npos) {
    if (error) *error = "bundle \"" + path + "\": only bundles on this computer can be loaded";
    return nullptr;
  }
  if (!fs::is_regular_file(archive, ec)) {
    if (error) *error = "bundle \"" + path + "\": no such file";
    return nullptr;
  }
  if (!CacheReady()) {
    if (error) *error = "bundle \"" + path + "\": the bundle cache \"" + CacheFolder() + "\" cannot be made";
    return nullptr;
  }
  // For bonus.zip at version 1 the folder is named "bonus-v1-" followed by the size and time from
  // Stamp.
  const std::string folder = CacheFolder() + "/" + fs::path(archive).stem().string() + "-v" +
                             std::to_string(version) + "-" + Stamp(archive);
  const std::string marker = folder + "/.unpacked";
  if (!fs::exists(marker, ec)) {
    // Unpack beside the final folder and rename it into place, so a half-unpacked copy is never used.
    const std::string temp = folder + ".part";
    if (!UnpackBundle(archive, temp, limits(), error)) return nullptr;
    // The marker is written only after unpacking has succeeded. A folder without one is treated as
    // absent, and the next load unpacks again.
    std::ofstream(temp + "/.unpacked") << archive << "\n";
    // A folder cannot be renamed onto one that still has files in it, so an unmarked leftover is
    // removed first.
    fs::remove_all(folder, ec);
    fs::rename(temp, folder, ec);
    if (ec) {
      if (error) *error = "bundle \"" + path + "\": the cache folder cannot be completed: " + ec.message();
      fs::remove_all(temp, ec);
      return nullptr;
    }
  }
  Resources::Mount(folder);
  Debug::Log("bundle \"" + archive + "\" mounted from " + folder);
  // The constructor is private, which std::make_shared could not reach.
  return std::shared_ptr<AssetBundle>(new AssetBundle(archive, folder));
}

AssetBundle::AssetBundle(std::string archive, std::string folder)
    : archive_(std::move(archive)), folder_(std::move(folder)) {}

AssetBundle::~AssetBundle() { Unload(); }

void AssetBundle::Unload() {
  // The flag lets an explicit Unload be followed by the destructor's without unmounting the folder
  // a second time.
  if (!loaded_) return;
  loaded_ = false;
  Resources::Unmount(folder_);
}

}  // namespace engine
