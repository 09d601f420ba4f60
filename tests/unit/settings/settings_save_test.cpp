// The whole-or-nothing save of the settings file over the fake disk: the
// steps in their order and the file's own bytes kept; each step failing in
// turn (and a full disk, and a disk that says it took what it did not)
// leaving the file byte for byte with no copy beside it, and the cause and
// the file told; the forms a file may be read in tried in turn until the
// reader reads the values back; the file read-only, a folder, a link; and a
// copy left by a killed save removed and never read, or named when it
// cannot be removed.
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
const std::string K1 = "BGM\x8B\xE6\x95\xAA";
const std::string K2 = "BGM\xD8\xCB\xDF\xB0\xC4";
const std::string K3 = "BGM\xCC\xA7\xB2\xD9";

// A file with lines of the user's own around the three keys.
const std::string kUsersFile = "; kept by hand\r\n[Section]\r\n" + K1 +
                               "=1\r\n" + K2 + " = 3\r\n" + K3 +
                               "=D:\\old.mp3\r\nVolume = 7\r\n\r\n[Other]\r\n"
                               "Colour=blue\r\n; the end\r\n";
// The same after a save of " 2", " 0" and E:\new.wav: only the values differ.
const std::string kUsersFileSaved = "; kept by hand\r\n[Section]\r\n" + K1 +
                                    "= 2\r\n" + K2 + " = 0\r\n" + K3 +
                                    "=E:\\new.wav\r\nVolume = 7\r\n\r\n"
                                    "[Other]\r\nColour=blue\r\n; the end\r\n";
const std::string kNewFile =
    "[Section]\r\n" + K1 + "= 2\r\n" + K2 + "= 0\r\n" + K3 + "=E:\\new.wav\r\n";

// A music file's name longer than the one in kUsersFile.
const char kLongerName[] = "E:\\Music\\Night Songs\\a longer name.wav";

std::vector<SettingsKeyValue> NewKeys(const std::string& file = "E:\\new.wav") {
  return {{K1, " 2"}, {K2, " 0"}, {K3, file}};
}

class SettingsSave : public testing::Test {
 protected:
  SettingsSave() { Fresh(); }

  // A fresh fake disk.
  void Fresh() { disk = std::make_unique<FakeProfile>(log); }
  SaveOutcome Save(const std::vector<SettingsKeyValue>& keys = NewKeys()) {
    log.clear();
    return SaveSettingsFile(*disk, kHost, keys);
  }
  std::string FileOnDisk(const std::string& path) {
    std::string bytes;
    return disk->File(path, &bytes) ? bytes : "(none)";
  }
  bool Called(const std::string& prefix) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& call) {
      return call.rfind(prefix, 0) == 0;
    });
  }
  // The cause and the path of an outcome, readable in a failure.
  static std::string Told(const SaveOutcome& outcome) {
    return std::to_string(static_cast<int>(outcome.cause)) + " " + outcome.path;
  }
  static std::string Told(SaveCause cause, const std::string& path) {
    return Told(SaveOutcome{cause, path});
  }

  std::vector<std::string> log;
  std::unique_ptr<FakeProfile> disk;
};

TEST_F(SettingsSave, WritesTheNewBytesIntoACopyChecksThemAndMovesItOverTheFile) {
  disk->SetFile(kIni, kUsersFile);
  EXPECT_EQ(Told(Save()), Told(SaveCause::kSaved, kIni));
  const std::string r = "ReadProfileValue Section|";
  const std::vector<std::string> steps = {
      std::string("LookAt ") + kIni,
      std::string("FlushProfileCache ") + kCopy,
      std::string("LookAt ") + kCopy,
      std::string("RemoveFile ") + kCopy,
      std::string("ReadWholeFile ") + kIni,
      std::string("WriteNewFile ") + kCopy,
      // The copy as the disk holds it, then as the reader reads the disk.
      std::string("ReadWholeFile ") + kCopy,
      std::string("FlushProfileCache ") + kCopy,
      r + K1 + "|" + kCopy,
      r + K2 + "|" + kCopy,
      r + K3 + "|" + kCopy,
      std::string("MoveOver ") + kCopy + "|" + kIni,
      std::string("FlushProfileCache ") + kIni,
  };
  EXPECT_EQ(log, steps);
  EXPECT_EQ(FileOnDisk(kIni), kUsersFileSaved);
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
}

TEST_F(SettingsSave, WithoutAFileTheSectionAndTheKeysAreMade) {
  EXPECT_TRUE(Save().Saved());
  EXPECT_EQ(FileOnDisk(kIni), kNewFile);
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");
}

// Each step failing in turn, with the user's file and without one: the save
// names what stopped it, the file is as it was (or still missing), and no
// copy is left.
TEST_F(SettingsSave, EachStepThatFailsLeavesTheFileAndNoCopy) {
  const struct {
    std::string failing;
    SaveCause cause;
    const char* path;
  } steps[] = {
      {std::string("RemoveFile ") + kCopy, SaveCause::kCopyInTheWay, kCopy},
      {std::string("ReadWholeFile ") + kIni, SaveCause::kUnreadable, kIni},
      {"WriteNewFile ", SaveCause::kNotWritten, kIni},
      {std::string("ReadWholeFile ") + kCopy, SaveCause::kNotWritten, kIni},
      {"MoveOver ", SaveCause::kNotWritten, kIni},
  };
  for (const bool fileBefore : {true, false}) {
    for (const auto& step : steps) {
      SCOPED_TRACE(step.failing + (fileBefore ? " (a file before)" : " (no file)"));
      Fresh();
      if (fileBefore) disk->SetFile(kIni, kUsersFile);
      disk->failingCall = step.failing;
      EXPECT_EQ(Told(Save()), Told(step.cause, step.path));
      EXPECT_EQ(FileOnDisk(kIni), fileBefore ? kUsersFile : "(none)");
      EXPECT_EQ(FileOnDisk(kCopy), "(none)");
    }
  }
}

// A full disk, and one that says it took bytes it did not: wherever the cut
// falls, the file stays and the copy goes; with the room back, the same
// save goes through.
TEST_F(SettingsSave, AFullDiskLeavesTheFileAndTheNextSaveWithRoomSucceeds) {
  const std::vector<SettingsKeyValue> keys = NewKeys(kLongerName);
  const std::size_t copySize = kUsersFile.size();
  const struct {
    const char* name;
    bool fileBefore;
    std::size_t room;
    bool saysWhole;
  } cases[] = {
      {"no room, no file", false, 0, false},
      {"no room", true, 0, false},
      {"room for the file as it was, not for the longer name", true, copySize,
       false},
      {"room for half the copy", true, copySize / 2, false},
      {"room for half the copy, the write said whole", true, copySize / 2, true},
      {"room for all but the last line end, the write said whole", true,
       copySize + 25, true},
      {"room for two keys of a new file", false, 40, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.fileBefore) disk->SetFile(kIni, kUsersFile);
    disk->freeBytes = c.room;
    disk->cutWritesSayWhole = c.saysWhole;
    EXPECT_EQ(Told(Save(keys)), Told(SaveCause::kNotWritten, kIni));
    EXPECT_EQ(FileOnDisk(kIni), c.fileBefore ? kUsersFile : "(none)");
    EXPECT_EQ(FileOnDisk(kCopy), "(none)");
    EXPECT_EQ(*disk->freeBytes, c.room) << "the copy's room is given back";

    disk->freeBytes = 4096;
    EXPECT_TRUE(Save(keys).Saved());
    std::string value;
    EXPECT_TRUE(disk->Value(kIni, "Section", K3, &value));
    EXPECT_EQ(value, kLongerName);
    EXPECT_EQ(FileOnDisk(kCopy), "(none)");
  }
}

// The forms a file's first bytes allow are tried in turn; the first whose
// copy the reader reads back is kept. A UTF-8 file as Wine reads it (its
// values set in place) and as Windows does (its mark and first line text,
// so the section is added); a reader that never reads the values back
// leaves the file and says that its form could not take them.
TEST_F(SettingsSave, TheFirstFormThatReadsBackIsKept) {
  // The fake's code page is Latin-1: its kind key in UTF-8.
  const std::string utf8File =
      "\xEF\xBB\xBF[Section]\r\nBGM\xC2\x8B\xC3\xA6\xC2\x95\xC2\xAA=1\r\n";
  const struct {
    const char* name;
    bool readsUtf8Mark;
    bool readerAnswers;
    SaveCause cause;
    std::string after;
    int copies;
  } cases[] = {
      {"read as UTF-8", true, true, SaveCause::kSaved,
       "\xEF\xBB\xBF[Section]\r\nBGM\xC2\x8B\xC3\xA6\xC2\x95\xC2\xAA= 2\r\n"
       "BGM\xC3\x98\xC3\x8B\xC3\x9F\xC2\xB0\xC3\x84= 0\r\n"
       "BGM\xC3\x8C\xC2\xA7\xC2\xB2\xC3\x99=E:\\new.wav\r\n",
       1},
      {"read as ANSI", false, true, SaveCause::kSaved,
       utf8File + "[Section]\r\n" + K1 + "= 2\r\n" + K2 + "= 0\r\n" + K3 +
           "=E:\\new.wav\r\n",
       2},
      {"read in no form", true, false, SaveCause::kFormNotKept, utf8File, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    disk->SetFile(kIni, utf8File);
    disk->readsUtf8Mark = c.readsUtf8Mark;
    if (!c.readerAnswers) disk->failingCall = "ReadProfileValue ";
    EXPECT_EQ(Told(Save()), Told(c.cause, kIni));
    EXPECT_EQ(testing::PrintToString(FileOnDisk(kIni)), testing::PrintToString(c.after));
    EXPECT_EQ(std::count(log.begin(), log.end(), std::string("WriteNewFile ") + kCopy),
              c.copies);
    EXPECT_EQ(FileOnDisk(kCopy), "(none)");
  }
}

// The settings file itself in the way: a folder of its name, or the
// read-only attribute (which the platform's move may not respect): nothing
// is written, the file stays as it was, and the message names it.
TEST_F(SettingsSave, AFolderOrAReadOnlyFileIsToldAndLeftAlone) {
  disk->AddFolder(kIni);
  EXPECT_EQ(Told(Save()), Told(SaveCause::kFolderInTheWay, kIni));
  EXPECT_FALSE(Called("WriteNewFile"));

  Fresh();
  disk->SetFile(kIni, kUsersFile);
  disk->MakeReadOnly(kIni);
  EXPECT_EQ(Told(Save()), Told(SaveCause::kReadOnly, kIni));
  EXPECT_FALSE(Called("WriteNewFile"));
  EXPECT_FALSE(Called("MoveOver"));
  EXPECT_EQ(FileOnDisk(kIni), kUsersFile);
}

// A linked settings file: the settings reach the file the link names,
// through a copy beside that file, and the link stays; a link whose file
// the save cannot reach is told, and nothing is written.
TEST_F(SettingsSave, ALinkedFileIsSavedWhereTheLinkLeads) {
  const char kTarget[] = "D:\\Elsewhere\\real.ini";
  disk->SetFile(kTarget, kUsersFile);
  disk->AddLink(kIni, kTarget);
  EXPECT_EQ(Told(Save()), Told(SaveCause::kSaved, kTarget));
  EXPECT_TRUE(Called(std::string("MoveOver D:\\Elsewhere\\Nocteva.new|") + kTarget));
  EXPECT_TRUE(disk->IsLink(kIni));
  EXPECT_EQ(FileOnDisk(kTarget), kUsersFileSaved);
  EXPECT_EQ(FileOnDisk("D:\\Elsewhere\\Nocteva.new"), "(none)");

  Fresh();
  disk->SetFile(kTarget, kUsersFile);
  disk->AddLink(kIni, kTarget);
  disk->MakeReadOnly(kTarget);
  EXPECT_EQ(Told(Save()), Told(SaveCause::kReadOnly, kTarget));
  EXPECT_EQ(FileOnDisk(kTarget), kUsersFile);

  Fresh();
  disk->AddLink(kIni, "");
  EXPECT_EQ(Told(Save()), Told(SaveCause::kLinkNotFollowed, kIni));
  EXPECT_FALSE(Called("WriteNewFile"));
  EXPECT_TRUE(disk->IsLink(kIni));
}

// A copy a killed save left behind, and what the reader may still keep of
// it in memory, are removed at the next save and never read: neither its
// values nor its lines reach the file. One that cannot be removed (a
// folder, a read-only file) is named as what stops the save.
TEST_F(SettingsSave, ACopyLeftByAKilledSaveIsRemovedAndNeverRead) {
  disk->SetFile(kIni, kUsersFile);
  disk->SetFile(kCopy, "[Section]\r\nstale=1\r\n");
  log.clear();
  LoadSettings(*disk, kHost);
  EXPECT_EQ(HostSettings.BgmKind, 1);
  EXPECT_EQ(HostSettings.BgmRepeat, 3);
  for (const std::string& call : log) {
    EXPECT_EQ(call.find("Nocteva.new"), std::string::npos) << call;
  }
  HostSettings = HostSettingsRecord();
  // The reader has read the stale copy before.
  char buffer[8];
  disk->ReadProfileValue("Section", "stale", "", buffer, sizeof buffer, kCopy);

  EXPECT_TRUE(Save().Saved());
  EXPECT_EQ(FileOnDisk(kIni), kUsersFileSaved);
  EXPECT_EQ(FileOnDisk(kCopy), "(none)");

  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "a read-only file");
    Fresh();
    disk->SetFile(kIni, kUsersFile);
    if (folder) {
      disk->AddFolder(kCopy);
    } else {
      disk->SetFile(kCopy, "[Section]\r\nstale=1\r\n");
      disk->MakeReadOnly(kCopy);
    }
    EXPECT_EQ(Told(Save()), Told(folder ? SaveCause::kFolderInTheWay
                                        : SaveCause::kCopyInTheWay,
                                 kCopy));
    EXPECT_FALSE(Called("WriteNewFile"));
    EXPECT_EQ(FileOnDisk(kIni), kUsersFile);
  }
}

// A folder whose Nocteva.ini has more characters than the profile
// functions take: nothing is tried, nothing changes, and the folder is
// named.
TEST_F(SettingsSave, APathTooLongForTheProfileFunctionsIsNotTried) {
  for (const std::size_t length : {259u, 260u}) {
    SCOPED_TRACE(length);
    const std::string host = "C:\\" + std::string(length - 15, 'x');
    Fresh();
    log.clear();
    const SaveOutcome outcome = SaveSettingsFile(*disk, host, NewKeys());
    EXPECT_EQ(outcome.Saved(), length == 259);
    if (!outcome.Saved()) {
      EXPECT_EQ(Told(outcome), Told(SaveCause::kPathTooLong, host));
      EXPECT_TRUE(log.empty()) << log.front();
    }
    EXPECT_EQ(FileOnDisk(host + "\\Nocteva.ini") == "(none)", !outcome.Saved());
  }
}

}  // namespace
