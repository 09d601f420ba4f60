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
#include "host_settings.h"
#include "settings.h"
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

class EntryTest : public testing::Test {
 protected:
  EntryTest() {
    files.AddFile("host/Nocteva.dll", "MZ");
    files.AddFolder("empty");
  }
  ~EntryTest() override { HostSettings = HostSettingsRecord(); }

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
    RunEntry(c.argumentText, kHostFolder, *desktop, *profile, forms);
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
  std::vector<std::string> log;
  std::unique_ptr<FakeDesktop> desktop;
  std::unique_ptr<FakeProfile> profile;
};

const char kMessage[] = "Message Nocteva.dll が同じﾌｫﾙﾀﾞに見つかりません！";

TEST_F(EntryTest, EachModeInOrder) {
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

TEST_F(EntryTest, AnotherInstanceEndsItBeforeAnythingElse) {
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

TEST_F(EntryTest, TheMissingRendererMessageIsTheExactText) {
  FakeDesktop* seen = nullptr;
  Run({"/c", Marker::kNone, false, {}}, &seen);
  ASSERT_EQ(seen->messages.size(), 1u);
  EXPECT_EQ(seen->messages[0].first,
            "Nocteva.dll \xE3\x81\x8C\xE5\x90\x8C\xE3\x81\x98"
            "\xEF\xBE\x8C\xEF\xBD\xAB\xEF\xBE\x99\xEF\xBE\x80\xEF\xBE\x9E"
            "\xE3\x81\xAB\xE8\xA6\x8B\xE3\x81\xA4\xE3\x81\x8B\xE3\x82\x8A"
            "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93\xEF\xBC\x81");
  EXPECT_EQ(seen->messages[0].second, "Nocteva");
}

TEST_F(EntryTest, PreviewReadsNoSettings) {
  FakeDesktop* seen = nullptr;
  Run({"/p 1234", Marker::kNone, true, {}}, &seen);
  for (const std::string& call : log) {
    EXPECT_EQ(call.rfind("ReadProfileValue", 0), std::string::npos) << call;
    EXPECT_EQ(call.rfind("OpenForReading", 0), std::string::npos) << call;
  }
  EXPECT_EQ(HostSettings.BgmKind, 0);
}

TEST_F(EntryTest, ARunSeesTheLoadedSettings) {
  FakeDesktop* seen = nullptr;
  Run({"/s", Marker::kNone, true, {}}, &seen);
  EXPECT_EQ(HostSettings.BgmKind, 1);
  EXPECT_EQ(HostSettings.BgmFolder, kHostFolder);
  EXPECT_EQ(seen->cursorCount, -1);
}

}  // namespace
