// The settings dialog's logic: what the form shows after load and after a
// source is chosen, how a chosen file updates the settings, and the three
// keys that saving writes, in order and in their number forms, into the
// settings file beside the host, whole or not at all.
#include "dialog/settings_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_disk.h"

namespace {

const char kHost[] = "C:\\Saver";
const char kIni[] = "C:\\Saver\\Nocteva.ini";
// The copy the file's new bytes go into before it takes the file's place.
const char kCopy[] = "C:\\Saver\\Nocteva.new";
// The keys as their code page 932 bytes.
const std::string kKind = "BGM\x8B\xE6\x95\xAA";
// Hex escapes keep the bytes independent of this source's encoding. An escape runs on over any hex
// digits behind it, so a plain letter from A to F must not follow one directly in the same
// literal.
const std::string kRepeat = "BGM\xD8\xCB\xDF\xB0\xC4";
const std::string kFile = "BGM\xCC\xA7\xB2\xD9";

// A snapshot of what the form shows for the chosen source, so that an expected state fits in one
// table row. The marks are indexed by source number, 0 to 2.
struct Shown {
  bool marks[3];
  bool repeatEnabled;
  bool fileButtonEnabled;
};

Shown ShownBy(const SettingsDialog& dialog) {
  return Shown{{dialog.MarkFilled(0), dialog.MarkFilled(1), dialog.MarkFilled(2)},
               dialog.RepeatEnabled(),
               dialog.FileButtonEnabled()};
}

void ExpectShown(const Shown& want, const SettingsDialog& dialog,
                 const std::string& context) {
  const Shown got = ShownBy(dialog);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(want.marks[i], got.marks[i]) << context << ": mark " << i;
  }
  EXPECT_EQ(want.repeatEnabled, got.repeatEnabled) << context << ": combo";
  EXPECT_EQ(want.fileButtonEnabled, got.fileButtonEnabled)
      << context << ": file button";
}

// The position of the first three rows of kSourceCases matters:
// ChoosingASourceReplacesTheLastChoice looks up the expected state with kSourceCases[source], so
// row n has to be the one for kind n. Other kinds go after them.
struct SourceCase {
  int kind;
  Shown shown;
};

// A kind outside 0..2 fills no mark and enables neither control.
const SourceCase kSourceCases[] = {
    {0, {{true, false, false}, false, false}},
    {1, {{false, true, false}, true, false}},
    {2, {{false, false, true}, false, true}},
    {3, {{false, false, false}, false, false}},
    {-1, {{false, false, false}, false, false}},
    {32767, {{false, false, false}, false, false}},
};

TEST(SettingsDialog, LoadShowsTheSourceOfTheSettings) {
  for (const SourceCase& c : kSourceCases) {
    HostSettingsRecord settings;
    settings.BgmKind = static_cast<int16_t>(c.kind);
    DialogDisk disk;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    ExpectShown(c.shown, dialog, "load kind " + std::to_string(c.kind));
    EXPECT_FALSE(disk.WroteAnything());
  }
}

TEST(SettingsDialog, ChoosingASourceReplacesTheLastChoice) {
  // Every source chosen after every loaded kind: the new choice alone counts.
  for (const SourceCase& loaded : kSourceCases) {
    for (int source = 0; source < 3; ++source) {
      HostSettingsRecord settings;
      settings.BgmKind = static_cast<int16_t>(loaded.kind);
      DialogDisk disk;
      SettingsDialog dialog(settings, disk.profile, kHost);
      dialog.Load();
      dialog.ChooseSource(source);
      const std::string context = "kind " + std::to_string(loaded.kind) +
                                  " then source " + std::to_string(source);
      EXPECT_EQ(source, settings.BgmKind) << context;
      ExpectShown(kSourceCases[source].shown, dialog, context);
    }
  }
}

TEST(SettingsDialog, LoadFillsTheComboAndTheFileLabel) {
  struct Case {
    int16_t repeat;
    const char* text;
  };
  for (const Case& c : {Case{0, ""}, Case{7, "7"}, Case{30, "30"},
                        Case{-4, "-4"}, Case{1234, "1234"}}) {
    HostSettingsRecord settings;
    settings.BgmRepeat = c.repeat;
    settings.BgmFile = "D:\\Music\\night.mp3";
    DialogDisk disk;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    EXPECT_EQ(c.text, dialog.RepeatText()) << c.repeat;
    EXPECT_EQ("D:\\Music\\night.mp3", dialog.FileLabel());
  }

  HostSettingsRecord settings;
  DialogDisk disk;
  SettingsDialog dialog(settings, disk.profile, kHost);
  dialog.Load();
  dialog.Load();  // loading again does not add to the list
  std::vector<std::string> want{""};
  for (int i = 1; i <= 30; ++i) want.push_back(std::to_string(i));
  EXPECT_EQ(want, dialog.RepeatItems());
  EXPECT_EQ("", dialog.FileLabel());
}

TEST(SettingsDialog, AChosenFileUpdatesFileLabelAndStartFolder) {
  struct Case {
    long result;
    std::string returned;
    const char* file;
    const char* folder;
  };
  const Case cases[] = {
      {1, "E:\\Songs\\rain.wav", "E:\\Songs\\rain.wav", "E:\\Songs"},
      {1, std::string("E:\\a.mp3\0junk", 13), "E:\\a.mp3", "E:"},
      {5, "\\\\server\\share\\x.mp3", "\\\\server\\share\\x.mp3",
       "\\\\server\\share"},
      // Cancelled or failed: everything stays.
      {0, "E:\\Songs\\rain.wav", "C:\\Old\\old.mp3", "C:\\Old"},
      {-1, "E:\\Songs\\rain.wav", "C:\\Old\\old.mp3", "C:\\Old"},
  };
  for (const Case& c : cases) {
    HostSettingsRecord settings;
    settings.BgmFile = "C:\\Old\\old.mp3";
    settings.BgmFolder = "C:\\Old";
    DialogDisk disk;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    EXPECT_EQ("C:\\Old", dialog.StartFolder());
    dialog.FileChosen(c.result, c.returned);
    EXPECT_EQ(c.file, settings.BgmFile) << c.returned;
    EXPECT_EQ(c.file, dialog.FileLabel()) << c.returned;
    EXPECT_EQ(c.folder, settings.BgmFolder) << c.returned;
    EXPECT_EQ(c.folder, dialog.StartFolder()) << c.returned;
    EXPECT_FALSE(disk.WroteAnything());
  }
}

// A new settings file as a save makes it: the three keys in order.
std::string NewFile(const std::string& kind, const std::string& repeat,
                    const std::string& file) {
  return "[Section]\r\n" + kKind + "=" + kind + "\r\n" + kRepeat + "=" +
         repeat + "\r\n" + kFile + "=" + file + "\r\n";
}

// The three values as the settings file on the disk holds them.
std::vector<std::string> SavedKeys(const DialogDisk& disk,
                                   const std::string& file = kIni) {
  return {disk.Saved(file, kKind), disk.Saved(file, kRepeat),
          disk.Saved(file, kFile)};
}

TEST(SettingsDialog, SavingWritesTheThreeKeysInOrder) {
  struct Case {
    int16_t kind;
    const char* combo;
    const char* kindText;
    const char* repeatText;
    int16_t repeat;
  };
  const Case cases[] = {
      {0, "", " 0", " 0", 0},
      {1, "3", " 1", " 3", 3},
      {2, "30", " 2", " 30", 30},
      {-3, "7", "-3", " 7", 7},
      {5, " 12 ", " 5", " 12", 12},  // a kind outside 0..2 as it was
      {1, "2.5", " 1", " 2", 2},      // halves to the even neighbour
      {1, "3.5", " 1", " 4", 4},
      {1, "-2.5", " 1", "-2", -2},
      {1, "2.7", " 1", " 3", 3},
      {1, "-6", " 1", "-6", -6},
      {1, "&H10", " 1", " 16", 16},
      {1, "abc", " 1", " 0", 0},      // not a number
      {1, "3x", " 1", " 0", 0},
      {1, " ", " 1", " 0", 0},
      {1, "32767", " 1", " 32767", 32767},
      {1, "-32768", " 1", "-32768", -32768},
      {1, "32768", " 1", " 0", 0},    // outside the 16-bit range
      {1, "-32769", " 1", " 0", 0},
      {1, "1e9", " 1", " 0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("combo '") + c.combo + "'");
    HostSettingsRecord settings;
    settings.BgmKind = c.kind;
    settings.BgmRepeat = 9;
    settings.BgmFile = "D:\\m.mp3";
    DialogDisk disk;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    EXPECT_TRUE(dialog.Save(c.combo).Saved());
    EXPECT_EQ(NewFile(c.kindText, c.repeatText, "D:\\m.mp3"), disk.Bytes(kIni));
    EXPECT_EQ(c.repeat, settings.BgmRepeat);
    EXPECT_EQ(c.kind, settings.BgmKind);
  }
}

TEST(SettingsDialog, SavingUsesTheLocaleDecimalSeparator) {
  HostSettingsRecord settings;
  DialogDisk disk;
  SettingsDialog dialog(settings, disk.profile, kHost);
  dialog.Load();
  dialog.Save("3,5", ',');
  EXPECT_EQ(NewFile(" 0", " 4", ""), disk.Bytes(kIni));
}

TEST(SettingsDialog, SavingAfterTheUserActsWritesWhatWasChosen) {
  struct Case {
    const char* name;
    std::vector<int> sources;  // chosen in this order
    bool pickFile;
    const char* kindText;
    const char* file;
  };
  const Case cases[] = {
      // The file source with no file chosen stores " 2" and an empty name.
      {"file source, no file", {2}, false, " 2", ""},
      {"file source, file picked", {2}, true, " 2", "E:\\Songs\\rain.wav"},
      // A file picked, then another source: the file is kept and saved.
      {"file then CD", {2, 1}, true, " 1", "E:\\Songs\\rain.wav"},
      {"file then none", {2, 0}, true, " 0", "E:\\Songs\\rain.wav"},
      {"nothing chosen", {}, false, " 7", ""},
  };
  for (const Case& c : cases) {
    HostSettingsRecord settings;
    settings.BgmKind = 7;
    DialogDisk disk;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    for (std::size_t i = 0; i < c.sources.size(); ++i) {
      dialog.ChooseSource(c.sources[i]);
      if (i == 0 && c.pickFile) dialog.FileChosen(1, "E:\\Songs\\rain.wav");
    }
    EXPECT_EQ(c.file, dialog.FileLabel()) << c.name;
    // The combo text counts whatever the source, enabled or not.
    dialog.Save("4");
    EXPECT_EQ((std::vector<std::string>{c.kindText, " 4", c.file}), SavedKeys(disk))
        << c.name;
  }
}

// Saving tells what it did: saved, and into which file, or what stopped it
// and at which file, the file then as it was and no copy left.
TEST(SettingsDialog, SavingTellsWhatBecameOfTheSave) {
  struct Case {
    const char* name;
    std::string failing;
    SaveCause cause;
  };
  const Case cases[] = {
      {"saved", "", SaveCause::kSaved},
      {"the file cannot be read", std::string("ReadWholeFile ") + kIni,
       SaveCause::kUnreadable},
      {"the copy cannot be written", "WriteNewFile ", SaveCause::kNotWritten},
      {"the copy cannot take the file's place", "MoveOver ",
       SaveCause::kNotWritten},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostSettingsRecord settings;
    settings.BgmKind = 1;
    settings.BgmFile = "D:\\m.mp3";
    DialogDisk disk;
    const std::string before = "[Section]\r\nmine=1\r\n";
    disk.profile.SetFile(kIni, before);
    disk.profile.failingCall = c.failing;
    SettingsDialog dialog(settings, disk.profile, kHost);
    dialog.Load();
    const SaveOutcome outcome = dialog.Save("3");
    EXPECT_EQ(static_cast<int>(c.cause), static_cast<int>(outcome.cause));
    EXPECT_EQ(kIni, outcome.path);
    EXPECT_EQ("(none)", disk.Bytes(kCopy)) << "no copy is left";
    if (outcome.Saved()) {
      EXPECT_EQ((std::vector<std::string>{" 1", " 3", "D:\\m.mp3"}), SavedKeys(disk));
      EXPECT_EQ("1", disk.Saved(kIni, "mine")) << "the user's own line is kept";
    } else {
      EXPECT_EQ(before, disk.Bytes(kIni));
    }
  }
  HostSettingsRecord settings;
  DialogDisk disk;
  EXPECT_EQ(kIni, SettingsDialog(settings, disk.profile, kHost).SettingsFile());
}

TEST(SettingsDialog, SavingAtADriveRootWritesBesideTheHost) {
  HostSettingsRecord settings;
  DialogDisk disk;
  SettingsDialog dialog(settings, disk.profile, "C:\\");
  dialog.Load();
  EXPECT_TRUE(dialog.Save("").Saved());
  EXPECT_NE(std::find(disk.log.begin(), disk.log.end(),
                      "WriteNewFile C:\\\\Nocteva.new"),
            disk.log.end());
  EXPECT_EQ((std::vector<std::string>{" 0", " 0", ""}),
            SavedKeys(disk, "C:\\\\Nocteva.ini"));
}

}  // namespace
