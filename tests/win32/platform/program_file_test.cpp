// The host's folder of this very program, cut from the running program's own
// file as the host cuts it (ProgramFolderOf), as the form runtime gives a
// program its folder: it holds the program and ends without a backslash.
// How a module path is cut is tested natively
// (tests/unit/settings/paths_test.cpp).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32_program_file.h"
#include "settings/paths.h"

namespace {

TEST(ProgramFolder, OfThisProgramHoldsItAndEndsWithoutABackslash) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string folder = ProgramFolderOf(ProgramFilePath());
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(path).rfind(folder + "\\", 0), 0u) << path;
  EXPECT_NE(folder.back(), '\\');
}

}  // namespace
