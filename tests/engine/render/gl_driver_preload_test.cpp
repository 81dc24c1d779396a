// The GL driver's head start: the worker leaves the driver's libraries loaded for the window to find.
#include "engine/render/gl_driver_preload.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/engine/render/xvfb_session.h"

namespace engine {
namespace {

constexpr const char* kFreshProcess = "VAULTER_PRELOAD_TEST_CHILD";

/// The test again in a process of its own, where no earlier window of this test program has loaded the driver.
int RunInFreshProcess(const char* test) {
  char self[PATH_MAX] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
  return testing::RunProgram({self, std::string("--gtest_filter=") + test}, {std::string(kFreshProcess) + "=1"}, 60);
}

TEST(GlDriverPreloadTest, TheDriverIsInMemoryOnceThePreloadHasFinished) {
  if (!std::getenv(kFreshProcess)) {
    EXPECT_EQ(RunInFreshProcess("GlDriverPreloadTest.TheDriverIsInMemoryOnceThePreloadHasFinished"), 0);
    return;
  }
  // Where this machine's Mesa keeps its drivers: beside its GLX library.
  void* glx = dlopen("libGLX_mesa.so.0", RTLD_LAZY);
  char origin[PATH_MAX] = {};
  if (!glx || dlinfo(glx, RTLD_DI_ORIGIN, origin) != 0) GTEST_SKIP() << "no Mesa GLX on this machine";
  const std::string driver = std::string(origin) + "/dri/swrast_dri.so";
  if (access(driver.c_str(), R_OK) != 0) GTEST_SKIP() << "no " << driver;
  ASSERT_EQ(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "loaded before the preload ran";

  GlDriverPreload::Finish();  // before any start: returns at once
  GlDriverPreload::Start();
  GlDriverPreload::Start();   // a second start changes nothing
  GlDriverPreload::Finish();
  EXPECT_NE(dlopen(driver.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
  GlDriverPreload::Finish();  // and again: nothing left to wait for
}

}  // namespace
}  // namespace engine
