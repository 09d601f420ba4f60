// The entry procedure: the single-instance check first in every mode,
// preview without settings, the renderer check before configure and before a
// letter without meaning, and the cursor hidden for "S" only.
#include "entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_desktop.h"
#include "fake_profile.h"
#include "settings/host_settings.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "temp_folder.h"

namespace {

const char kHostFolder[] = "C:\\Program Files\\Nocteva";
const char kIniFile[] = "C:\\Program Files\\Nocteva\\Nocteva.ini";
const char kRendererPath[] = "C:\\Program Files\\Nocteva\\Nocteva.dll";

class RecordingForms final : public HostForms {
 public:
  explicit RecordingForms(std::vector<std::string>& log) : log_(log) {}
  void RunPreview(const std::string& argumentText) override {
    log_.push_back("RunPreview " + argumentText);
  }
  void ShowSettingsDialog() override {
    // What the dialog gets to see of the settings.
    log_.push_back("ShowSettingsDialog kind " +
                   std::to_string(HostSettings.BgmKind));
  }
  void LoadRunForm(const std::string& argumentText) override {
    log_.push_back("LoadRunForm " + argumentText);
  }

 private:
  std::vector<std::string>& log_;
};

enum class Marker { kNone, kRunForm, kSettingsDialog };

struct EntryCase {
  const char* argumentText;
  Marker marker;
  bool rendererThere;
  // What follows the two window searches; "settings" stands for the reading
  // of the settings file, "renderer check" for the look for Nocteva.dll.
  std::vector<std::string> after;
};

const std::vector<std::string> kSearches = {"FindWindow Velmora_Main",
                                            "FindWindow <Nocteva>"};

class Entry : public testing::Test {
 protected:
  Entry() {
    files.AddFile("host/Nocteva.dll", "MZ");
    files.AddFolder("empty");
  }
  ~Entry() override { HostSettings = HostSettingsRecord(); }

  // Runs the entry procedure for one case and returns its call log with the
  // settings reads and the renderer check summed up.
  std::vector<std::string> Run(const EntryCase& c, FakeDesktop** seen) {
    log.clear();
    desktop = std::make_unique<FakeDesktop>(log);
    profile = std::make_unique<FakeProfile>(log);
    profile->MapFolder(kHostFolder, files.Path() +
                                        (c.rendererThere ? "/host" : "/empty"));
    profile->SetValue(kIniFile, "Section", kKeyBgmKind, "1");
    if (c.marker == Marker::kRunForm) {
      desktop->windows.insert("Velmora_Main");
    } else if (c.marker == Marker::kSettingsDialog) {
      desktop->windows.insert("<Nocteva>");
    }
    RecordingForms forms(log);
    RunEntry(c.argumentText, kHostFolder, *desktop, *profile, forms, language);
    *seen = desktop.get();

    std::vector<std::string> summary;
    for (const std::string& call : log) {
      if (call.rfind("ReadProfileValue ", 0) == 0) {
        if (summary.empty() || summary.back() != "settings") {
          summary.push_back("settings");
        }
      } else if (call == std::string("OpenForReading ") + kRendererPath) {
        summary.push_back("renderer check");
      } else {
        summary.push_back(call);
      }
    }
    return summary;
  }

  TempFolder files;
  UiLanguage language = UiLanguage::kJapanese;
  std::vector<std::string> log;
  std::unique_ptr<FakeDesktop> desktop;
  std::unique_ptr<FakeProfile> profile;
};

const char kMessage[] = "Message Nocteva.dll が同じﾌｫﾙﾀﾞに見つかりません！";

TEST_F(Entry, EachModeInOrder) {
  const std::vector<std::string> checks = {"settings", "renderer check"};
  auto then = [&checks](std::vector<std::string> rest) {
    std::vector<std::string> all = checks;
    all.insert(all.end(), rest.begin(), rest.end());
    return all;
  };
  const EntryCase cases[] = {
      // Run: the cursor hidden once for "S", never for an empty text.
      {"/s", Marker::kNone, true, then({"ShowCursor FALSE", "LoadRunForm /s"})},
      {"/S", Marker::kNone, true, then({"ShowCursor FALSE", "LoadRunForm /S"})},
      {"-s", Marker::kNone, true, then({"ShowCursor FALSE", "LoadRunForm -s"})},
      {"xs", Marker::kNone, true, then({"ShowCursor FALSE", "LoadRunForm xs"})},
      {"", Marker::kNone, true, then({"LoadRunForm "})},
      // Configure: the dialog sees the loaded settings, then the end.
      {"/c", Marker::kNone, true,
       then({"ShowSettingsDialog kind 1", "EndProcess"})},
      {"/c:5678", Marker::kNone, true,
       then({"ShowSettingsDialog kind 1", "EndProcess"})},
      {"-C", Marker::kNone, true,
       then({"ShowSettingsDialog kind 1", "EndProcess"})},
      // Preview: no settings, no renderer check, also without the renderer.
      {"/p 1234", Marker::kNone, true, {"RunPreview /p 1234"}},
      {"/p:1234", Marker::kNone, false, {"RunPreview /p:1234"}},
      // A letter without meaning, or a single character: end, nothing shown.
      {"/a", Marker::kNone, true, then({"EndProcess"})},
      {"/x", Marker::kNone, true, then({"EndProcess"})},
      {"s", Marker::kNone, true, then({"EndProcess"})},
      // The renderer missing: the message, then the end, in every mode but
      // preview.
      {"/s", Marker::kNone, false, then({kMessage, "EndProcess"})},
      {"", Marker::kNone, false, then({kMessage, "EndProcess"})},
      {"/c", Marker::kNone, false, then({kMessage, "EndProcess"})},
      {"/a", Marker::kNone, false, then({kMessage, "EndProcess"})},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.argumentText + "\"" +
                 (c.rendererThere ? "" : " without the renderer"));
    FakeDesktop* seen = nullptr;
    std::vector<std::string> expected = kSearches;
    expected.insert(expected.end(), c.after.begin(), c.after.end());
    EXPECT_EQ(Run(c, &seen), expected);
  }
}

TEST_F(Entry, AnotherInstanceEndsItBeforeAnythingElse) {
  for (const Marker marker : {Marker::kRunForm, Marker::kSettingsDialog}) {
    for (const char* text : {"/s", "", "/c", "/p 1234", "/a"}) {
      for (const bool rendererThere : {true, false}) {
        SCOPED_TRACE(std::string("\"") + text + "\" marker " +
                     (marker == Marker::kRunForm ? "run" : "dialog"));
        FakeDesktop* seen = nullptr;
        std::vector<std::string> expected = kSearches;
        expected.push_back("EndProcess");
        EXPECT_EQ(Run({text, marker, rendererThere, {}}, &seen), expected);
        EXPECT_EQ(seen->cursorCount, 0);
      }
    }
  }
}

// The missing-renderer message in the user's language: in Japanese the
// program's words byte for byte, in English for everyone else; the caption
// is the host's name in both.
TEST_F(Entry, TheMissingRendererMessageIsInTheUsersLanguage) {
  struct Case {
    UiLanguage language;
    const char* text;
  };
  const Case cases[] = {
      {UiLanguage::kJapanese,
       "Nocteva.dll \xE3\x81\x8C\xE5\x90\x8C\xE3\x81\x98"
       "\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E"
       "\xE3\x81\xAB\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A"
       "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xEF\xBC\x81"},
      {UiLanguage::kEnglish, "Nocteva.dll was not found in the same folder."},
  };
  for (const Case& c : cases) {
    language = c.language;
    FakeDesktop* seen = nullptr;
    Run({"/c", Marker::kNone, false, {}}, &seen);
    ASSERT_EQ(seen->messages.size(), 1u);
    EXPECT_EQ(seen->messages[0].text, c.text);
    EXPECT_EQ(seen->messages[0].caption, "Nocteva");
    EXPECT_EQ(seen->messages[0].path, "");
  }
}

// "C:\" and x's in folders of at most 100, `characters` long in all.
std::string FolderOfLength(std::size_t characters) {
  std::string folder = "C:";
  while (folder.size() < characters) {
    const std::size_t room = characters - folder.size() - 1;
    folder.push_back('\\');
    folder.append(room < 100 ? room : 100, 'x');
  }
  return folder;
}

// "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！", UTF-8.
const char kTooLong[] =
    "\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E"
    "\xE3\x81\xAE\xEF\xBE\x8A\xEF\xBE\x9F\xEF\xBD\xBD\xE3\x81\x8C"
    "\xE9\x95\xB7\xE3\x81\x99\xE3\x81\x8E\xE3\x81\xBE\xE3\x81\x99"
    "\xEF\xBC\x81";

// The renderer in folders whose Nocteva.dll (and Nocteva.ini, as long) has
// 259, 260, 261 and 300 characters: up to 259 the host goes on; beyond, it
// says that the folder's path is too long, names the folder, and ends, in
// the run as in the dialog. A renderer that is missing is still "not found".
TEST_F(Entry, APathTooLongForThePlatformCallsIsToldAsSuch) {
  struct Case {
    std::size_t rendererPath;
    const char* argumentText;
    bool rendererThere;
    bool tooLong;  // else the run or the dialog goes on
  };
  const Case cases[] = {
      {259, "/s", true, false},  {259, "/c", true, false},
      {260, "/s", true, true},   {260, "/c", true, true},
      {261, "/s", true, true},   {261, "", true, true},
      {300, "/s", true, true},   {300, "/c", true, true},
      {300, "/s", false, false},
  };
  for (const Case& c : cases) {
    const std::string folder = FolderOfLength(c.rendererPath - 12);
    const std::string renderer = folder + "\\Nocteva.dll";
    ASSERT_EQ(renderer.size(), c.rendererPath);
    SCOPED_TRACE(std::to_string(c.rendererPath) + " " + c.argumentText +
                 (c.rendererThere ? "" : " without the renderer"));
    log.clear();
    FakeDesktop desktop(log);
    FakeProfile disk(log);
    if (c.rendererThere) disk.SetFile(renderer, "MZ");
    RecordingForms forms(log);
    RunEntry(c.argumentText, folder, desktop, disk, forms, UiLanguage::kJapanese);

    std::vector<std::string> shown;
    for (const std::string& call : log) {
      if (call.rfind("ReadProfileValue ", 0) != 0 &&
          call.rfind("OpenForReading ", 0) != 0 &&
          call.rfind("FindWindow ", 0) != 0) {
        shown.push_back(call);
      }
    }
    std::vector<std::string> expected;
    if (!c.rendererThere) {
      expected = {kMessage, "EndProcess"};
    } else if (c.tooLong) {
      expected = {std::string("Message ") + kTooLong + "|" + folder, "EndProcess"};
    } else if (std::string(c.argumentText) == "/c") {
      expected = {"ShowSettingsDialog kind 0", "EndProcess"};
    } else {
      expected = {"ShowCursor FALSE", std::string("LoadRunForm ") + c.argumentText};
    }
    EXPECT_EQ(shown, expected);
    if (c.tooLong) {
      ASSERT_EQ(desktop.messages.size(), 1u);
      EXPECT_EQ(desktop.messages[0].caption, "Nocteva");
    }
  }
}

// Told in English to everyone whose display language is not Japanese, the
// folder still on the line after it.
TEST_F(Entry, APathTooLongIsToldInEnglishToOthers) {
  const std::string folder = FolderOfLength(300 - 12);
  FakeDesktop desktop(log);
  FakeProfile disk(log);
  disk.SetFile(folder + "\\Nocteva.dll", "MZ");
  RecordingForms forms(log);
  RunEntry("/c", folder, desktop, disk, forms, UiLanguage::kEnglish);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.messages[0].text, "The folder's path is too long.");
  EXPECT_EQ(desktop.messages[0].caption, "Nocteva");
  EXPECT_EQ(desktop.messages[0].path, folder);
  EXPECT_EQ(log.back(), "EndProcess");
}

TEST_F(Entry, APathOfDoubleByteCharactersCountsThemOnce) {
  // 124 characters "表" of two bytes each: a folder of 250 bytes, but of 127
  // characters, and a renderer path of 139 characters.
  std::string folder = "C:\\";
  for (int i = 0; i < 124; ++i) folder += "\x95\x5C";
  SetPathLeadByteTest(IsShiftJisLeadByte);
  FakeDesktop desktop(log);
  FakeProfile disk(log);
  disk.SetFile(folder + "\\Nocteva.dll", "MZ");
  RecordingForms forms(log);
  RunEntry("/s", folder, desktop, disk, forms, UiLanguage::kJapanese);
  SetPathLeadByteTest(nullptr);
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(log.back(), "LoadRunForm /s");
}

TEST_F(Entry, PreviewReadsNoSettings) {
  FakeDesktop* seen = nullptr;
  Run({"/p 1234", Marker::kNone, true, {}}, &seen);
  for (const std::string& call : log) {
    EXPECT_EQ(call.rfind("ReadProfileValue", 0), std::string::npos) << call;
    EXPECT_EQ(call.rfind("OpenForReading", 0), std::string::npos) << call;
  }
  EXPECT_EQ(HostSettings.BgmKind, 0);
}

TEST_F(Entry, ARunSeesTheLoadedSettings) {
  FakeDesktop* seen = nullptr;
  Run({"/s", Marker::kNone, true, {}}, &seen);
  EXPECT_EQ(HostSettings.BgmKind, 1);
  EXPECT_EQ(HostSettings.BgmFolder, kHostFolder);
  EXPECT_EQ(seen->cursorCount, -1);
}

}  // namespace
