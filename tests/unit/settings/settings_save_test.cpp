// The whole-or-nothing save of the settings file over the fake disk: the
// steps in their order, each step failing in turn (and a full disk) leaving
// the file byte for byte with no copy beside it, a read-back that differs
// from what was written, and a copy left by a killed save removed and never
// read.
#include "settings/settings_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "fake_profile.h"
#include "settings/host_settings.h"
#include "settings/settings.h"

namespace {

const char kHost[] = "C:\\Saver";
const char kIni[] = "C:\\Saver\\Nocteva.ini";
const char kCopy[] = "C:\\Saver\\Nocteva.new";

// A file with lines of the user's own around the three keys, which come
// first, so that a cut further down leaves them readable.
const std::string kUsersFile =
    "[Section]\r\n"
    "BGM\x8B\xE6\x95\xAA=1\r\n"
    "BGM\xD8\xCB\xDF\xB0\xC4=3\r\n"
    "BGM\xCC\xA7\xB2\xD9=D:\\old.mp3\r\n"
    "; kept by hand\r\n"
    "Volume = 7\r\n"
    "\r\n"
    "[Other]\r\n"
    "Colour=blue\r\n"
    "; the end\r\n";

// A music file's name longer than the one in kUsersFile.
const char kLongerName[] = "E:\\Music\\Night Songs\\a longer name.wav";

std::vector<SettingsKeyValue> NewKeys(const std::string& file = "E:\\new.wav") {
  return {{kKeyBgmKind, " 2"}, {kKeyBgmRepeat, " 0"}, {kKeyBgmFile, file}};
}

class SettingsSave : public testing::Test {
 protected:
  SettingsSave() { Fresh(); }

  // A fresh fake disk.
  void Fresh() { disk = std::make_unique<FakeProfile>(log); }
  bool Save(const std::vector<SettingsKeyValue>& keys = NewKeys()) {
    log.clear();
    return SaveSettingsFile(*disk, kHost, keys);
  }
  std::string FileOnDisk(const std::string& path) {
    std::string bytes;
    return disk->File(path, &bytes) ? bytes : "(none)";
  }
  // The three values as the file on the disk holds them.
  std::vector<std::string> Values(const std::string& path) {
    std::vector<std::string> values;
    for (const char* key : {kKeyBgmKind, kKeyBgmRepeat, kKeyBgmFile}) {
      std::string value = "(missing)";
      disk->Value(path, kSettingsSection, key, &value);
      values.push_back(value);
    }
    return values;
  }

  std::vector<std::string> log;
  std::unique_ptr<FakeProfile> disk;
};

TEST_F(SettingsSave, WritesACopyChecksItAndMovesItOverTheFile) {
  disk->SetFile(kIni, kUsersFile);
  ASSERT_TRUE(Save());
  const std::string w = "WriteProfileValue Section|";
  const std::vector<std::string> steps = {
      std::string("FlushProfileCache ") + kCopy,
      std::string("RemoveFile ") + kCopy,
      std::string("ReadWholeFile ") + kIni,
      std::string("WriteNewFile ") + kCopy,
      w + kKeyBgmKind + "| 2|" + kCopy,
      w + kKeyBgmRepeat + "| 0|" + kCopy,
      w + kKeyBgmFile + "|E:\\new.wav|" + kCopy,
      // The reader reads the disk, not what the writer meant to write.
      std::string("FlushProfileCache ") + kCopy,
      std::string("ReadProfileValue Section|") + kKeyBgmKind + "|" + kCopy,
      std::string("ReadProfileValue Section|") + kKeyBgmRepeat + "|" + kCopy,
      std::string("ReadProfileValue Section|") + kKeyBgmFile + "|" + kCopy,
      std::string("ReadWholeFile ") + kCopy,
      std::string("FlushToDisk ") + kCopy,
      std::string("MoveOver ") + kCopy + "|" + kIni,
      std::string("FlushProfileCache ") + kIni,
  };
  EXPECT_EQ(log, steps);
  EXPECT_EQ(Values(kIni), (std::vector<std::string>{" 2", " 0", "E:\\new.wav"}));
  EXPECT_EQ(FileOnDisk(kIni),
            "[Section]\r\n"
            "BGM\x8B\xE6\x95\xAA= 2\r\n"
            "BGM\xD8\xCB\xDF\xB0\xC4= 0\r\n"
            "BGM\xCC\xA7\xB2\xD9=E:\\new.wav\r\n"
            "; kept by hand\r\n"
            "Volume = 7\r\n"
            "\r\n"
            "[Other]\r\n"
            "Colour=blue\r\n"
            "; the end\r\n");
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
}

TEST_F(SettingsSave, WithoutAFileTheCopyStartsEmpty) {
  ASSERT_TRUE(Save());
  EXPECT_EQ(FileOnDisk(kIni),
            "[Section]\r\n"
            "BGM\x8B\xE6\x95\xAA= 2\r\n"
            "BGM\xD8\xCB\xDF\xB0\xC4= 0\r\n"
            "BGM\xCC\xA7\xB2\xD9=E:\\new.wav\r\n");
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
}

// Each step failing in turn, with the user's file and without one: the save
// says so, the file is as it was (or still missing), and no copy is left.
TEST_F(SettingsSave, EachStepThatFailsLeavesTheFileAndNoCopy) {
  const std::string w = "WriteProfileValue Section|";
  const std::vector<std::string> failing = {
      std::string("ReadWholeFile ") + kIni,
      "WriteNewFile ",
      w + kKeyBgmKind,
      w + kKeyBgmRepeat,
      w + kKeyBgmFile,
      std::string("ReadWholeFile ") + kCopy,
      "FlushToDisk ",
      "MoveOver ",
  };
  for (const bool fileBefore : {true, false}) {
    for (const std::string& step : failing) {
      SCOPED_TRACE(step + (fileBefore ? " (a file before)" : " (no file)"));
      Fresh();
      if (fileBefore) disk->SetFile(kIni, kUsersFile);
      disk->failingCall = step;
      EXPECT_FALSE(Save());
      EXPECT_EQ(FileOnDisk(kIni), fileBefore ? kUsersFile : "(none)");
      EXPECT_EQ(FileOnDisk(kCopy), "(none)");
      // The copy is flushed, then deleted.
      ASSERT_GE(log.size(), 2u);
      EXPECT_EQ(log[log.size() - 2], std::string("FlushProfileCache ") + kCopy);
      EXPECT_EQ(log.back(), std::string("RemoveFile ") + kCopy);
    }
  }
}

// A full disk: the platform's writer answers true when the disk took only
// part of the file. Wherever the cut falls, the file stays and the copy goes;
// with the room back, the same save goes through.
TEST_F(SettingsSave, AFullDiskLeavesTheFileAndTheNextSaveWithRoomSucceeds) {
  // Each write rewrites the copy longer than the file it was made of.
  const std::vector<SettingsKeyValue> keys = NewKeys(kLongerName);
  const std::size_t copySize = kUsersFile.size();
  const struct {
    const char* name;
    bool fileBefore;
    std::size_t room;
  } cases[] = {
      {"no room, no file", false, 0},
      {"no room", true, 0},
      {"room for the copy, not for the rewrite's last lines", true, copySize},
      {"room for half the copy", true, copySize / 2},
      {"room for two keys of a new file", false, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.fileBefore) disk->SetFile(kIni, kUsersFile);
    disk->freeBytes = c.room;
    EXPECT_FALSE(Save(keys));
    EXPECT_EQ(FileOnDisk(kIni), c.fileBefore ? kUsersFile : "(none)");
    EXPECT_EQ(FileOnDisk(kCopy), "(none)");
    EXPECT_EQ(*disk->freeBytes, c.room) << "the copy's room is given back";

    disk->freeBytes = 4096;
    EXPECT_TRUE(Save(keys));
    EXPECT_EQ(Values(kIni), (std::vector<std::string>{" 2", " 0", kLongerName}));
    EXPECT_EQ(FileOnDisk(kCopy), "(none)");
  }
}

TEST_F(SettingsSave, AReadBackThatDiffersFromWhatWasWrittenIsAFailure) {
  disk->SetFile(kIni, kUsersFile);
  // The reader gives at most 255 bytes of a value: a longer one never reads
  // back as written.
  EXPECT_FALSE(Save(NewKeys(std::string(300, 'x'))));
  EXPECT_EQ(FileOnDisk(kIni), kUsersFile);
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
  // 255 bytes do.
  EXPECT_TRUE(Save(NewKeys(std::string(255, 'x'))));
}

// The copy's last lines cut off while the keys, which come first, read back
// as written: its plain bytes tell.
TEST_F(SettingsSave, ACopyCutAfterTheKeysIsAFailure) {
  disk->SetFile(kIni, kUsersFile);
  disk->freeBytes = kUsersFile.size() + 2;
  EXPECT_FALSE(Save(NewKeys(kLongerName)));
  const std::string plainRead = std::string("ReadWholeFile ") + kCopy;
  EXPECT_NE(std::find(log.begin(), log.end(), plainRead), log.end())
      << "the keys read back as written";
  EXPECT_EQ(FileOnDisk(kIni), kUsersFile);
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
}

// A copy a killed save left behind, and what the platform may still keep
// of it in memory, are removed at the next save and never read: neither its
// values nor its lines reach the file.
TEST_F(SettingsSave, ACopyLeftByAKilledSaveIsRemovedAndNeverRead) {
  disk->SetFile(kIni, kUsersFile);
  disk->WriteProfileValue("Section", "stale", "1", kCopy);
  log.clear();
  LoadSettings(*disk, kHost);
  EXPECT_EQ(HostSettings.BgmKind, 1);
  EXPECT_EQ(HostSettings.BgmRepeat, 3);
  for (const std::string& call : log) {
    EXPECT_EQ(call.find("Nocteva.new"), std::string::npos) << call;
  }
  HostSettings = HostSettingsRecord();

  ASSERT_TRUE(Save());
  const std::string saved = FileOnDisk(kIni);
  EXPECT_EQ(saved.find("stale"), std::string::npos) << saved;
  EXPECT_EQ(Values(kIni), (std::vector<std::string>{" 2", " 0", "E:\\new.wav"}));
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");

  // A copy that cannot be removed (here a folder of that name) stops the
  // save before anything is written.
  disk->AddFolder(kCopy);
  EXPECT_FALSE(Save(NewKeys("E:\\other.wav")));
  EXPECT_EQ(FileOnDisk(kIni), saved);
  for (const std::string& call : log) {
    EXPECT_EQ(call.rfind("WriteProfileValue", 0), std::string::npos) << call;
  }
}

// A folder whose Nocteva.ini has more characters than the profile
// functions take: nothing is tried, nothing changes.
TEST_F(SettingsSave, APathTooLongForTheProfileFunctionsIsNotTried) {
  for (const std::size_t length : {259u, 260u}) {
    SCOPED_TRACE(length);
    const std::string host = "C:\\" + std::string(length - 15, 'x');
    Fresh();
    log.clear();
    const bool saved = SaveSettingsFile(*disk, host, NewKeys());
    EXPECT_EQ(saved, length == 259);
    if (!saved) {
      EXPECT_TRUE(log.empty()) << log.front();
    }
    EXPECT_EQ(FileOnDisk(host + "\\Nocteva.ini") == "(none)", !saved);
  }
}

}  // namespace
