// Test archives: zip files written with libzip, with any entry names (hostile ones too) and optional links.
#pragma once

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::testing {

struct ZipEntry {
  std::string name;
  std::string data;
  bool link = false;  // a symbolic link whose target is `data`
};

inline void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  if (!z) throw std::runtime_error("cannot create " + path);
  for (const ZipEntry& e : entries) {
    zip_source_t* src = zip_source_buffer(z, e.data.data(), e.data.size(), 0);
    zip_int64_t i = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (i < 0) throw std::runtime_error("cannot add " + e.name + ": " + zip_strerror(z));
    if (e.link) zip_file_set_external_attributes(z, i, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777) << 16);
  }
  if (zip_close(z) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace engine::testing
