// The settings file through the real profile functions: the save and
// ReadSetting over Win32Profile put the keys into the file as their code
// page 932 bytes and read values back whole, however long, under the ANSI
// code page the test entry asks for (NOCTEVA_EXPECTED_ACP: 1252 by default,
// 932 with LANG=ja_JP.UTF-8); the open test behind FileExists; the
// whole-or-nothing save over the real files and profile functions; and the
// path lengths the platform's calls take.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/win32_plain_files.h"
#include "platform/win32_profile.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_save.h"
#include "temp_folder.h"

namespace {

// The test must not pass under another code page than the one it is for.
TEST(CodePage, IsTheOneThisTestEntryIsFor) {
  const char* expected = std::getenv("NOCTEVA_EXPECTED_ACP");
  ASSERT_NE(expected, nullptr) << "the test entry sets NOCTEVA_EXPECTED_ACP";
  EXPECT_EQ(GetACP(), static_cast<UINT>(std::atoi(expected)));
}

class SettingsFile : public ::testing::Test {
 protected:
  std::string Host() const { return Backslashed(folder_.Path()); }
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
  ASSERT_TRUE(SaveSettingsFile(profile_, Host(), {{c.key, c.value}}).Saved());
  EXPECT_EQ(FileBytes(file_), std::string("[Section]\r\n") + c.bytes + "=" + c.value + "\r\n");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, c.key, file_), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsKey,
    ::testing::Values(
        KeyCase{"BgmKind", kKeyBgmKind, "\x42\x47\x4D\x8B\xE6\x95\xAA", "2"},
        KeyCase{"BgmRepeat", kKeyBgmRepeat, "\x42\x47\x4D\xD8\xCB\xDF\xB0\xC4", "-1"},
        // A path with Shift-JIS bytes (C:\音楽\夜.mp3) comes back byte for byte.
        KeyCase{"BgmFile", kKeyBgmFile, "\x42\x47\x4D\xCC\xA7\xB2\xD9",
                "C:\\\x89\xB9\x8A\x79\\\x96\xE9.mp3"},
        // An empty value is a key with an empty value.
        KeyCase{"BgmFileEmpty", kKeyBgmFile, "\x42\x47\x4D\xCC\xA7\xB2\xD9", ""}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

TEST_F(SettingsFile, MissingFileSectionOrKeyReadsEmpty) {
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
  folder_.AddFile("Nocteva.ini", std::string("[Other]\r\n") + kKeyBgmKind + "=2\r\n");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file_.c_str());
  DeleteFileA(file_.c_str());
  folder_.AddFile("Nocteva.ini", std::string("[Section]\r\n") + kKeyBgmRepeat + "=2\r\n");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "");
}

// Values of any length read whole: single-byte ones, and under code page
// 932 double-byte ones whose character falls across the reader's first
// buffer, which the platform then leaves out whole (its answer one byte
// short of the buffer).
TEST_F(SettingsFile, AValueOfAnyLengthReadsWhole) {
  const bool doubleByte = GetACP() == 932;
  std::vector<std::string> values;
  for (const std::size_t length : {254u, 255u, 256u, 257u, 300u, 600u, 5000u}) {
    values.push_back(std::string(length, 'v'));
  }
  if (doubleByte) {
    // "あ" (82 A0) after 0 to 3 single bytes, past 255 bytes in all.
    for (const std::size_t lead : {0u, 1u, 2u, 3u}) {
      std::string value(lead, 'a');
      while (value.size() < 320) value += "\x82\xA0";
      values.push_back(value);
    }
  }
  for (const std::string& value : values) {
    SCOPED_TRACE(value.size());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, file_.c_str());
    DeleteFileA(file_.c_str());
    folder_.AddFile("Nocteva.ini",
                    std::string("[Section]\r\n") + kKeyBgmFile + "=" + value + "\r\n");
    EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmFile, file_), value);
  }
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

// A user's own settings file: comments, blank lines, blanks around "=",
// another section, LF line ends.
const char kUsersFile[] =
    "; written by hand\n"
    "[Section]\n"
    "BGM\x8B\xE6\x95\xAA = 1\n"
    "Volume=7\n"
    "\n"
    "[Other]\n"
    "Colour = blue\n"
    "; the end\n";

std::vector<SettingsKeyValue> ThreeKeys() {
  return {{kKeyBgmKind, " 2"}, {kKeyBgmRepeat, " 12"}, {kKeyBgmFile, "C:\\m.mp3"}};
}

class SettingsSave : public SettingsFile {
 protected:
  std::string Copy() const { return Host() + "\\Nocteva.new"; }
  bool Exists(const std::string& path) const {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
};

TEST_F(SettingsSave, KeepsTheUsersLinesByteForByteAndLeavesNoCopy) {
  folder_.AddFile("Nocteva.ini", kUsersFile);
  // A copy a killed save left, with a line that must not reach the file.
  folder_.AddFile("Nocteva.new", "[Section]\r\nstale=1\r\n");
  const SaveOutcome outcome = SaveSettingsFile(profile_, Host(), ThreeKeys());
  EXPECT_TRUE(outcome.Saved());
  EXPECT_EQ(outcome.path, file_);
  EXPECT_FALSE(Exists(Copy()));
  // Only the values changed; the missing keys came after the section's
  // last line, in the file's own line ends.
  EXPECT_EQ(FileBytes(file_),
            std::string("; written by hand\n[Section]\n") + kKeyBgmKind +
                " = 2\nVolume=7\n" + kKeyBgmRepeat + "= 12\n" + kKeyBgmFile +
                "=C:\\m.mp3\n\n[Other]\nColour = blue\n; the end\n");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmKind, file_), "2");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmRepeat, file_), "12");
  EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmFile, file_), "C:\\m.mp3");
  EXPECT_EQ(ReadSetting(profile_, "Other", "Colour", file_), "blue");
}

TEST_F(SettingsSave, AFailureLeavesTheFileByteForByteAndNoCopy) {
  const std::string base = Host();
  // Nocteva.ini a folder: nothing can be read or replaced.
  folder_.AddFolder("Nocteva.ini");
  folder_.AddFile("Nocteva.ini/keep.txt", "mine");
  SaveOutcome outcome = SaveSettingsFile(profile_, base, ThreeKeys());
  EXPECT_EQ(static_cast<int>(outcome.cause), static_cast<int>(SaveCause::kFolderInTheWay));
  EXPECT_EQ(outcome.path, file_);
  EXPECT_EQ(FileBytes(base + "\\Nocteva.ini\\keep.txt"), "mine");
  EXPECT_FALSE(Exists(Copy()));
  ASSERT_TRUE(DeleteFileA((base + "\\Nocteva.ini\\keep.txt").c_str()));
  ASSERT_TRUE(RemoveDirectoryA(file_.c_str()));

  // The file held open by another program that shares nothing but its
  // deletion: it could be replaced, but not read, so its lines would be
  // lost; the save stops.
  folder_.AddFile("Nocteva.ini", kUsersFile);
  HANDLE held = CreateFileA(file_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  outcome = SaveSettingsFile(profile_, base, ThreeKeys());
  CloseHandle(held);
  EXPECT_EQ(static_cast<int>(outcome.cause), static_cast<int>(SaveCause::kUnreadable));
  EXPECT_EQ(FileBytes(file_), kUsersFile);
  EXPECT_FALSE(Exists(Copy()));

  // A read-only file is not replaced.
  ASSERT_TRUE(SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_READONLY));
  outcome = SaveSettingsFile(profile_, base, ThreeKeys());
  EXPECT_EQ(static_cast<int>(outcome.cause), static_cast<int>(SaveCause::kReadOnly));
  EXPECT_EQ(FileBytes(file_), kUsersFile);
  EXPECT_EQ(GetFileAttributesA(file_.c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(SetFileAttributesA(file_.c_str(), FILE_ATTRIBUTE_NORMAL));

  // A folder in the copy's place, which cannot be removed.
  folder_.AddFolder("Nocteva.new");
  outcome = SaveSettingsFile(profile_, base, ThreeKeys());
  EXPECT_EQ(static_cast<int>(outcome.cause), static_cast<int>(SaveCause::kFolderInTheWay));
  EXPECT_EQ(outcome.path, Copy());
  EXPECT_EQ(FileBytes(file_), kUsersFile);
}

// Measured under Wine 8: the profile functions take a file of up to 259
// characters (MAX_PATH less its NUL), the wide file functions far longer
// ones. A save to a longer path is refused before any call is made (the
// profile functions would be handed a path they cannot take).
TEST_F(SettingsSave, ThePlatformCallsTakeThePathsThatFit) {
  for (const std::size_t length : {259u, 260u, 300u}) {
    SCOPED_TRACE(length);
    // Folders of at most 100 characters down to the length less "\Nocteva.ini".
    std::string host = Host();
    std::vector<std::string> made;
    while (host.size() < length - 12) {
      const std::size_t room = length - 12 - host.size() - 1;
      host.push_back('\\');
      host.append(room < 100 ? room : 100, 'd');
      ASSERT_TRUE(CreateDirectoryW(WideFilePath(host).c_str(), nullptr)) << host;
      made.push_back(host);
    }
    const std::string ini = host + "\\Nocteva.ini";
    ASSERT_EQ(ini.size(), length);
    const bool fits = !PathTooLongForCalls(ini);
    EXPECT_EQ(fits, length <= kLongestCallPath);
    EXPECT_EQ(SaveSettingsFile(profile_, host, ThreeKeys()).Saved(), fits);
    if (fits) {
      EXPECT_EQ(ReadSetting(profile_, kSettingsSection, kKeyBgmRepeat, ini), "12");
    }
    EXPECT_FALSE(Exists(host + "\\Nocteva.new"));

    // Whatever the length, the open test and the plain calls reach a file.
    const std::string dll = host + "\\Nocteva.dll";
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    ASSERT_TRUE(WriteNewPlainFile(dll, "MZ"));
    EXPECT_TRUE(FileExists(profile_, dll));
    std::string bytes;
    EXPECT_EQ(ReadPlainFile(dll, &bytes), ProfileApi::FileRead::kRead);
    EXPECT_EQ(bytes, "MZ");
    EXPECT_TRUE(RemovePlainFile(dll));
    EXPECT_FALSE(FileExists(profile_, dll));
    EXPECT_TRUE(RemovePlainFile(ini));
    for (auto folder = made.rbegin(); folder != made.rend(); ++folder) {
      EXPECT_TRUE(RemoveDirectoryW(WideFilePath(*folder).c_str())) << *folder;
    }
  }
}

// Under Wine the wide file functions take long paths as they are; on
// Windows they take them in the "\\?\" form, which a long path is given.
TEST(WideFilePath, ALongPathIsGivenItsFullForm) {
  EXPECT_EQ(WideFilePath("C:\\Saver\\Nocteva.ini"), L"C:\\Saver\\Nocteva.ini");
  const std::string tail(260, 'd');
  const std::wstring wideTail(260, L'd');
  EXPECT_EQ(WideFilePath("C:\\Saver\\" + tail), L"\\\\?\\C:\\Saver\\" + wideTail);
  EXPECT_EQ(WideFilePath("C:\\Saver\\.\\" + tail), L"\\\\?\\C:\\Saver\\" + wideTail)
      << "made whole first";
  EXPECT_EQ(WideFilePath("\\\\server\\share\\" + tail),
            L"\\\\?\\UNC\\server\\share\\" + wideTail);
}

}  // namespace
