// The settings file: the key bytes, ReadSetting over the profile seam, and LoadSettings with its defaults and fallbacks over the
// fake profile store and real music files.
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_profile.h"
#include "settings/host_settings.h"
#include "temp_folder.h"

namespace {

// The tests store values under this full path as text, so it must equal the host folder joined to
// "\Nocteva.ini", the path under which LoadSettings asks.
const char kHostFolder[] = "C:\\Program Files\\Nocteva";
const char kIniFile[] = "C:\\Program Files\\Nocteva\\Nocteva.ini";

// Takes unsigned char because a constant such as 0x8B inside braces would be a narrowing error
// where plain char is signed.
std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The key names as code page 932 bytes, spelt out here on their own.
const std::string kKindBytes = Bytes({0x42, 0x47, 0x4D, 0x8B, 0xE6, 0x95, 0xAA});
const std::string kRepeatBytes =
    Bytes({0x42, 0x47, 0x4D, 0xD8, 0xCB, 0xDF, 0xB0, 0xC4});
const std::string kFileBytes = Bytes({0x42, 0x47, 0x4D, 0xCC, 0xA7, 0xB2, 0xD9});

// The key constants are compared with the bytes above, so a source file saved again in another
// encoding shows up here and not as a setting that silently reads as missing.
TEST(SettingsKeys, AreTheCodePage932Bytes) {
  EXPECT_EQ(std::string(kKeyBgmKind), kKindBytes);
  EXPECT_EQ(std::string(kKeyBgmRepeat), kRepeatBytes);
  EXPECT_EQ(std::string(kKeyBgmFile), kFileBytes);
  EXPECT_STREQ(kSettingsSection, "Section");
  EXPECT_STREQ(kSettingsFileName, "Nocteva.ini");
}

// LoadSettings leaves its result in the global HostSettings, so the tests check that record and
// the call log. D:\Music stands for a real temporary folder, which lets the check that a music
// file opens run against files that do or do not exist.
class Settings : public testing::Test {
 protected:
  Settings() : profile(log) {
    files.AddFile("music/night.mp3");
    files.AddFile("music/rain.wav");
    files.AddFolder("music/Albums");
    profile.MapFolder(kHostFolder, files.Path() + "/host");
    profile.MapFolder("D:\\Music", files.Path() + "/music");
  }
  // Resets the global record, so that no test starts from the values an earlier one loaded.
  ~Settings() override { HostSettings = HostSettingsRecord(); }

  TempFolder files;
  // Declared before profile, which is built on it and adds its calls to it: members are built in
  // this order and destroyed in reverse.
  std::vector<std::string> log;
  FakeProfile profile;
};

// However long a value is, it is read whole: the reader is asked again with
// more room for as long as its answer fills the buffer, also where a cut
// answer stops one byte short of it (a double-byte character that did not
// fit).
TEST_F(Settings, ReadSettingGivesAValueWholeAndEmptyWhenMissing) {
  for (const bool oneShort : {false, true}) {
    profile.cutsOneShort = oneShort;
    // The lengths crowd around 256 and 512, where an answer just fits or just fills a buffer, and
    // 70000 is past what 16 bits can count.
    for (const std::size_t length : {0u, 1u, 253u, 254u, 255u, 256u, 257u, 300u,
                                     509u, 510u, 511u, 4000u, 70000u}) {
      SCOPED_TRACE(std::to_string(length) + (oneShort ? ", cut one short" : ""));
      // The closing z marks the true end of the value. Length 0 is handled apart because length -
      // 1 would wrap around in an unsigned type.
      const std::string value = length == 0 ? "" : std::string(length - 1, 'a') + "z";
      profile.SetValue(kIniFile, "Section", "Value", value);
      EXPECT_EQ(ReadSetting(profile, "Section", "Value", kIniFile), value);
    }
  }
  profile.SetValue(kIniFile, "Section", "Short", "night");
  EXPECT_EQ(ReadSetting(profile, "Section", "Short", kIniFile), "night");
  EXPECT_EQ(ReadSetting(profile, "Section", "Missing", kIniFile), "");
  EXPECT_EQ(ReadSetting(profile, "Other", "Short", kIniFile), "");
  EXPECT_EQ(ReadSetting(profile, "Section", "Short", "C:\\none.ini"), "");
}

TEST_F(Settings, LoadSettingsReadsTheThreeKeysOfTheFileBesideTheHost) {
  // Only the file key is set: the music file is still opened although the kind reads as 0, so that
  // check does not depend on the kind.
  profile.SetValue(kIniFile, "Section", kFileBytes, "D:\\Music\\night.mp3");
  LoadSettings(profile, kHostFolder);
  // The whole log is compared, so an extra read, another order or a second opening fails the test.
  // These values are short, so one call for each key is enough.
  const std::vector<std::string> expected = {
      "ReadProfileValue Section|" + kKindBytes + "|" + kIniFile,
      "ReadProfileValue Section|" + kRepeatBytes + "|" + kIniFile,
      "ReadProfileValue Section|" + kFileBytes + "|" + kIniFile,
      "OpenForReading D:\\Music\\night.mp3",
  };
  EXPECT_EQ(log, expected);
}

// One settings file and what LoadSettings makes of it. A null text leaves
// the key out of the file.
struct LoadCase {
  const char* name;
  const char* kind;
  const char* repeat;
  const char* file;
  // The numbers are 16-bit, which is why 40000, above 32767, is expected to load as 0.
  int16_t bgmKind;
  int16_t bgmRepeat;
  const char* bgmFile;
  const char* bgmFolder;
};

// A file that opens is kept and its parent becomes the folder; otherwise the file is empty and the
// folder is the host's. Losing the file turns kind 2 into 0 but leaves kind 1 alone. Fractions go
// down, not towards zero: 2.7 gives 2 and -0.5 gives -1. &O17 is octal, 1 * 8 + 7 = 15.
TEST_F(Settings, LoadSettingsAppliesDefaultsAndFallbacks) {
  const LoadCase cases[] = {
      {"no file at all", nullptr, nullptr, nullptr, 0, 0, "", kHostFolder},
      {"an existing mp3", "2", "0", "D:\\Music\\night.mp3", 2, 0,
       "D:\\Music\\night.mp3", "D:\\Music"},
      {"an existing wav, written with blanks", " 2", " 0",
       "D:\\Music\\rain.wav", 2, 0, "D:\\Music\\rain.wav", "D:\\Music"},
      {"kind 2, the file deleted", "2", nullptr, "D:\\Music\\deleted.mp3", 0,
       0, "", kHostFolder},
      {"kind 1, the file deleted", "1", "3", "D:\\Music\\deleted.mp3", 1, 3,
       "", kHostFolder},
      {"kind 2, a folder", "2", nullptr, "D:\\Music\\Albums", 0, 0, "",
       kHostFolder},
      {"kind 2, a folder with a backslash", "2", nullptr,
       "D:\\Music\\Albums\\", 0, 0, "", kHostFolder},
      {"kind 2, no file named", "2", nullptr, "", 0, 0, "", kHostFolder},
      {"kind 2, no file key", "2", nullptr, nullptr, 0, 0, "", kHostFolder},
      {"kind 1 keeps an existing file", "1", nullptr, "D:\\Music\\night.mp3",
       1, 0, "D:\\Music\\night.mp3", "D:\\Music"},
      {"2.7 with blanks", "  2.7  ", nullptr, "D:\\Music\\night.mp3", 2, 0,
       "D:\\Music\\night.mp3", "D:\\Music"},
      {"-0.5", "-0.5", "-0.5", nullptr, -1, -1, "", kHostFolder},
      {"x", "x", "x", nullptr, 0, 0, "", kHostFolder},
      {"5 stays 5", "5", nullptr, "D:\\Music\\night.mp3", 5, 0,
       "D:\\Music\\night.mp3", "D:\\Music"},
      {"40000", "40000", "40000", nullptr, 0, 0, "", kHostFolder},
      {"hex and octal", "&H1", "&O17", nullptr, 1, 15, "", kHostFolder},
      {"track 12", "1", " 12", nullptr, 1, 12, "", kHostFolder},
      {"empty numbers", "", "", nullptr, 0, 0, "", kHostFolder},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new store for each case keeps the keys of one out of the next. HostSettings is not reset
    // in between, so each load must also overwrite what the case before left.
    FakeProfile store(log);
    store.MapFolder("D:\\Music", files.Path() + "/music");
    if (c.kind != nullptr) {
      store.SetValue(kIniFile, "Section", kKindBytes, c.kind);
    }
    if (c.repeat != nullptr) {
      store.SetValue(kIniFile, "Section", kRepeatBytes, c.repeat);
    }
    if (c.file != nullptr) {
      store.SetValue(kIniFile, "Section", kFileBytes, c.file);
    }
    LoadSettings(store, kHostFolder);
    EXPECT_EQ(HostSettings.BgmKind, c.bgmKind);
    EXPECT_EQ(HostSettings.BgmRepeat, c.bgmRepeat);
    EXPECT_EQ(HostSettings.BgmFile, c.bgmFile);
    EXPECT_EQ(HostSettings.BgmFolder, c.bgmFolder);
  }
}

TEST_F(Settings, AValueThatIsNoNumberLeavesZeroAfterAnEarlierLoad) {
  profile.SetValue(kIniFile, "Section", kKindBytes, "5");
  profile.SetValue(kIniFile, "Section", kRepeatBytes, "7");
  LoadSettings(profile, kHostFolder);
  // Stops here if the first load did not take, since the zeros expected below would then prove
  // nothing.
  ASSERT_EQ(HostSettings.BgmKind, 5);

  profile.SetValue(kIniFile, "Section", kKindBytes, "x");
  // 70000 does not fit 16 bits; cut down to them it would be 4464, so the 0 below shows that it is
  // refused and not wrapped.
  profile.SetValue(kIniFile, "Section", kRepeatBytes, "70000");
  LoadSettings(profile, kHostFolder);
  EXPECT_EQ(HostSettings.BgmKind, 0);
  EXPECT_EQ(HostSettings.BgmRepeat, 0);
}

// With a comma as separator "1,9" goes down to 1, while "3.5" is no number at all and gives 0, not
// 3.
TEST_F(Settings, TheDecimalSeparatorIsTheLocales) {
  profile.SetValue(kIniFile, "Section", kKindBytes, "1,9");
  profile.SetValue(kIniFile, "Section", kRepeatBytes, "3.5");
  LoadSettings(profile, kHostFolder, ',');
  EXPECT_EQ(HostSettings.BgmKind, 1);
  EXPECT_EQ(HostSettings.BgmRepeat, 0);
}

// The file name is joined with its own backslash even after a root, so the path asked for has two
// in a row, while BgmFolder keeps the host folder as given.
TEST_F(Settings, ADriveRootHostKeepsItsFolder) {
  LoadSettings(profile, "C:\\");
  EXPECT_EQ(log.front(),
            "ReadProfileValue Section|" + kKindBytes + "|C:\\\\Nocteva.ini");
  EXPECT_EQ(HostSettings.BgmFolder, "C:\\");
}

TEST_F(Settings, AFilePathTooLongForTheProfileFunctionsIsNotRead) {
  // The folder and "\Nocteva.ini": 260 characters.
  const std::string host = "C:\\" + std::string(245, 'x');
  // The value is stored under the long path all the same, so a kind of 0 comes from not asking and
  // not from a missing key.
  profile.SetValue(host + "\\Nocteva.ini", "Section", kKindBytes, "1");
  LoadSettings(profile, host);
  // The streamed log.front() is evaluated only when the check fails, and then the log has an entry
  // to show.
  EXPECT_TRUE(log.empty()) << log.front();
  EXPECT_EQ(HostSettings.BgmKind, 0);
  EXPECT_EQ(HostSettings.BgmFolder, host);
  // One character less is read.
  const std::string shorter = "C:\\" + std::string(244, 'x');
  profile.SetValue(shorter + "\\Nocteva.ini", "Section", kKindBytes, "1");
  LoadSettings(profile, shorter);
  EXPECT_EQ(HostSettings.BgmKind, 1);
}

}  // namespace
