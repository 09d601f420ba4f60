// The host's folder of this very program, as the form runtime gives it: it
// holds the program and ends without a backslash. How a module path is cut
// is tested natively (tests/unit/host/paths_test.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "win32_program_folder.h"

namespace {

TEST(ProgramFolder, OfThisProgramHoldsItAndEndsWithoutABackslash) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string folder = HostProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(path).rfind(folder + "\\", 0), 0u) << path;
  EXPECT_NE(folder.back(), '\\');
}

}  // namespace
