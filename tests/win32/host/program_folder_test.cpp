// The host's folder as the form runtime gives it: no trailing backslash,
// except at a drive root.
#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "win32_program_folder.h"

namespace {

struct FolderCase {
  const char* name;
  const char* path;
  const char* folder;
};

// Where GoogleTest would print the object's bytes.
void PrintTo(const FolderCase& c, std::ostream* os) {
  *os << "\"" << c.path << "\" in \"" << c.folder << "\"";
}

class ProgramFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolder, OfTheModulePath) {
  EXPECT_EQ(ProgramFolderOf(GetParam().path), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ProgramFolder,
    ::testing::Values(
        FolderCase{"InAFolder", "C:\\Apps\\Nocteva\\Nocteva.scr", "C:\\Apps\\Nocteva"},
        FolderCase{"AtTheDriveRoot", "C:\\Nocteva.scr", "C:\\"},
        FolderCase{"FolderWithASpace", "Z:\\tmp\\run 1\\Nocteva.scr", "Z:\\tmp\\run 1"},
        FolderCase{"OnANetworkShare", "\\\\server\\share\\Nocteva.scr",
                   "\\\\server\\share"},
        FolderCase{"WithoutAFolder", "Nocteva.scr", ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(ProgramFolder, OfThisProgramHoldsItAndEndsWithoutABackslash) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string folder = HostProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(std::string(path).rfind(folder + "\\", 0), 0u) << path;
  EXPECT_NE(folder.back(), '\\');
}

}  // namespace
