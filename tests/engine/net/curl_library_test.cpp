// libcurl is found at run time: on the machines the game installs on, it loads whole, once, from any thread.
#include "engine/net/curl_library.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

namespace engine {
namespace {

TEST(CurlLibraryTest, LoadsOnceWithEveryFunctionFromAnyThread) {
  // The first call comes from a worker, as the picture transfers make it.
  std::string error;
  const CurlLibrary* lib = std::async(std::launch::async, [&] { return CurlLibrary::Get(&error); }).get();
  ASSERT_NE(lib, nullptr) << error;
  EXPECT_TRUE(lib->easy_init && lib->easy_setopt && lib->easy_perform && lib->easy_getinfo && lib->easy_cleanup &&
              lib->easy_strerror);
  EXPECT_EQ(CurlLibrary::Get(nullptr), lib);
  CURL* handle = lib->easy_init();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(lib->easy_setopt(handle, CURLOPT_URL, "http://127.0.0.1:1/"), CURLE_OK);
  lib->easy_cleanup(handle);
  EXPECT_STREQ(lib->easy_strerror(CURLE_OK), "No error");
}

}  // namespace
}  // namespace engine
