// The settings file through the real profile functions: WriteSetting and
// ReadSetting over Win32Profile put the keys into the file as their code
// page 932 bytes and read values back as written, under the ANSI code page
// the test entry asks for (NOCTEVA_EXPECTED_ACP: 1252 by default, 932 with
// LANG=ja_JP.UTF-8); and the open test behind FileExists.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

#include "paths.h"
#include "settings.h"
#include "temp_folder.h"
#include "win32_profile.h"

namespace {

std::string Backslashed(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The test must not pass under another code page than the one it is for.
TEST(CodePage, IsTheOneThisTestEntryIsFor) {
  const char* expected = std::getenv("NOCTEVA_EXPECTED_ACP");
  ASSERT_NE(expected, nullptr) << "the test entry sets NOCTEVA_EXPECTED_ACP";
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

class SettingsFile : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::string file_ = Backslashed(folder_.Path()) + "\\Nocteva.ini";
  Win32Profile profile_;
};

struct KeyCase {
  const char* name;
  const char* key;
  const char* bytes;  // the key as it must stand in the file
  const char* value;
};

// The key's name in ASCII (its bytes are code page 932), where GoogleTest
// would print the object's bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class SettingsKey : public SettingsFile, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SettingsKey, StandsInTheFileAsItsCodePage932BytesAndReadsBack) {
  const KeyCase& c = GetParam();
  WriteSetting(profile_, kSettingsSection, c.key, c.value, file_);

  const std::string bytes = FileBytes(file_);
  EXPECT_NE(bytes.find("[Section]"), std::string::npos) << bytes;
  EXPECT_NE(bytes.find(std::string(c.bytes) + "=" + c.value), std::string::npos)
      << "file holds: " << bytes;
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, c.key, file_), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsKey,
    ::testing::Values(
        KeyCase{"BgmKind", kKeyBgmKind, "\x42\x47\x4D\x8B\xE6\x95\xAA", "2"},
        KeyCase{"BgmRepeat", kKeyBgmRepeat, "\x42\x47\x4D\xD8\xCB\xDF\xB0\xC4", "-1"},
        // A path with Shift-JIS bytes (C:\音楽\夜.mp3) comes back byte for byte.
        KeyCase{"BgmFile", kKeyBgmFile, "\x42\x47\x4D\xCC\xA7\xB2\xD9",
                "C:\\\x89\xB9\x8A\x79\\\x96\xE9.mp3"}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(SettingsFile, EmptyValueIsWrittenAsAKeyAndReadsBackEmpty) {
  WriteSetting(profile_, kSettingsSection, kKeyBgmFile, "C:\\a.wav", file_);
  WriteSetting(profile_, kSettingsSection, kKeyBgmFile, "", file_);
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmFile, file_), "");
  EXPECT_NE(FileBytes(file_).find(std::string(kKeyBgmFile) + "="), std::string::npos);
}

TEST_F(SettingsFile, AllThreeKeysLiveSideBySideAndAWriteReplacesOnlyItsOwn) {
  WriteSetting(profile_, kSettingsSection, kKeyBgmKind, "1", file_);
  WriteSetting(profile_, kSettingsSection, kKeyBgmRepeat, "3", file_);
  WriteSetting(profile_, kSettingsSection, kKeyBgmFile, "C:\\m.mp3", file_);
  WriteSetting(profile_, kSettingsSection, kKeyBgmRepeat, "7", file_);
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "1");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmRepeat, file_), "7");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmFile, file_), "C:\\m.mp3");
  const std::string bytes = FileBytes(file_);
  EXPECT_EQ(bytes.find(std::string(kKeyBgmRepeat) + "=3"), std::string::npos) << bytes;
}

TEST_F(SettingsFile, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
  WriteSetting(profile_, "Other", kKeyBgmKind, "2", file_);
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
  WriteSetting(profile_, kSettingsSection, kKeyBgmRepeat, "2", file_);
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
}

TEST_F(SettingsFile, LongValueIsCutTo255Bytes) {
  const std::string value(300, 'v');
  WriteSetting(profile_, kSettingsSection, kKeyBgmFile, value, file_);
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmFile, file_),
            std::string(255, 'v'));
}

TEST_F(SettingsFile, OpenTestBehindFileExists) {
  folder_.AddFile("night.mp3", "ID3");
  folder_.AddFolder("Music");
  const std::string base = Backslashed(folder_.Path());
  EXPECT_TRUE(FileExists(profile_, base + "\\night.mp3"));
  EXPECT_TRUE(FileExists(profile_, base + "\\night.mp3\\"));
  EXPECT_FALSE(FileExists(profile_, base + "\\missing.mp3"));
  EXPECT_FALSE(FileExists(profile_, base + "\\Music"));
  EXPECT_FALSE(FileExists(profile_, ""));

  // A file another program holds locked against readers does not open.
  HANDLE locked = CreateFileA((base + "\\night.mp3").c_str(), GENERIC_READ, 0,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FileExists(profile_, base + "\\night.mp3"));
  CloseHandle(locked);
  // One held open for reading and writing with sharing still counts.
  HANDLE shared = CreateFileA((base + "\\night.mp3").c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(shared, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(FileExists(profile_, base + "\\night.mp3"));
  CloseHandle(shared);
}

}  // namespace
