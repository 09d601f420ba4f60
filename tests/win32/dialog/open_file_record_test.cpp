// The settings dialog's file button: the record it hands the open-file
// window, seen by a spy put in the program's import of GetOpenFileNameW, and
// what the dialog does with the window's answer, also with a file whose name
// the ANSI code page cannot spell (the test entry runs it under 1252).
#include <windows.h>
#include <commdlg.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialog/win32_settings_form.h"
#include "import_spy.h"
#include "dialog_disk.h"
#include "settings/host_settings.h"

namespace {

struct SeenRecord {
  int calls = 0;
  OPENFILENAMEW record;
  std::wstring filter;  // entries joined with '|'
  std::wstring initialDir, title;
};
SeenRecord seen;
// What the spy answers: the path it writes into the file buffer, or none
// (cancelled).
const wchar_t* answer = nullptr;

BOOL WINAPI GetOpenFileNameSpy(OPENFILENAMEW* record) {
  ++seen.calls;
  seen.record = *record;
  seen.filter.clear();
  for (const wchar_t* p = record->lpstrFilter; p && *p; p += lstrlenW(p) + 1) {
    if (!seen.filter.empty()) seen.filter += L'|';
    seen.filter += p;
  }
  seen.initialDir = record->lpstrInitialDir ? record->lpstrInitialDir : L"";
  seen.title = record->lpstrTitle ? record->lpstrTitle : L"";
  if (!answer) return FALSE;
  // As the window does: a name longer than the buffer fails the call
  // (FNERR_BUFFERTOOSMALL).
  if (static_cast<DWORD>(lstrlenW(answer)) >= record->nMaxFile) return FALSE;
  lstrcpyW(record->lpstrFile, answer);
  return TRUE;
}

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

class OpenFileRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    spy.reset(new ImportSpy("comdlg32.dll", "GetOpenFileNameW",
                            reinterpret_cast<void*>(&GetOpenFileNameSpy)));
    ASSERT_TRUE(spy->Active());
    seen = SeenRecord();
    answer = nullptr;
  }
  void TearDown() override {
    if (form && form->Loaded()) form->Unload();
    form.reset();
    Pump();
    spy.reset();
  }

  void Open(const std::string& file, const std::string& folder,
            int16_t kind = 2, UiLanguage language = UiLanguage::kJapanese) {
    settings.BgmKind = kind;
    settings.BgmFile = file;
    settings.BgmFolder = folder;
    form.reset(new SettingsForm(settings, disk.profile, "C:\\Saver", language));
    ASSERT_TRUE(form->Load());
    Pump();
  }

  // A left click on Cmd_File(0) as the mouse gives it.
  void ClickFileButton() {
    HWND button = form->FileButton();
    SendMessageW(button, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    Pump();
  }

  HostSettingsRecord settings;
  DialogDisk disk;
  std::unique_ptr<SettingsForm> form;
  std::unique_ptr<ImportSpy> spy;
};

// The same record in each language but for the words a person reads: the
// title and the filter's name; its pattern is the same.
TEST_F(OpenFileRecord, TheWindowGetsTheDialogsRecord) {
  struct Case {
    UiLanguage language;
    const wchar_t* filter;
    const wchar_t* title;
  };
  const Case cases[] = {
      {UiLanguage::kJapanese, L"BGM\uFF8C\uFF67\uFF72\uFF99 (MP3 WAV)|*.MP3;*.WAV",
       L"\uFF8C\uFF67\uFF72\uFF99\u3092\u958B\u304F"},  // ﾌｧｲﾙを開く
      {UiLanguage::kEnglish, L"Music files (MP3 WAV)|*.MP3;*.WAV", L"Open File"},
  };
  for (const Case& c : cases) {
    Open("D:\\Music\\old.mp3", "D:\\Music", 2, c.language);
    ClickFileButton();
    ASSERT_EQ(1, seen.calls);
    const OPENFILENAMEW& r = seen.record;
    EXPECT_EQ(76u, r.lStructSize);
    EXPECT_EQ(form->FormWindow(), r.hwndOwner);
    EXPECT_EQ(GetModuleHandleW(nullptr), r.hInstance);
    EXPECT_EQ(c.filter, seen.filter);
    EXPECT_EQ(nullptr, r.lpstrCustomFilter);
    EXPECT_EQ(0u, r.nFilterIndex);
    // Room for any path the file functions take, and any name.
    EXPECT_EQ(32768u, r.nMaxFile);
    EXPECT_EQ(256u, r.nMaxFileTitle);
    ASSERT_NE(nullptr, r.lpstrFileTitle);
    EXPECT_EQ(L"D:\\Music", seen.initialDir);
    EXPECT_EQ(c.title, seen.title);
    EXPECT_EQ(0u, r.Flags);
    EXPECT_EQ(nullptr, r.lpstrDefExt);
    EXPECT_EQ(nullptr, r.lpfnHook);
    EXPECT_EQ(nullptr, r.lpTemplateName);
    TearDown();
    SetUp();
  }
}

TEST_F(OpenFileRecord, TheAnswerUpdatesFileAndFolderOnlyWhenChosen) {
  struct Case {
    const wchar_t* answer;  // null: cancelled
    const char* file;
    const char* folder;
  };
  // A path of 266 characters: the dialog keeps it whole.
  const std::wstring longFolder = L"E:\\" + std::wstring(250, L'd');
  const std::string longFolderAnsi = "E:\\" + std::string(250, 'd');
  const std::wstring longFile = longFolder + L"\\night rain.wav";
  const std::string longFileAnsi = longFolderAnsi + "\\night rain.wav";
  const Case cases[] = {
      {L"E:\\Songs\\rain.wav", "E:\\Songs\\rain.wav", "E:\\Songs"},
      {longFile.c_str(), longFileAnsi.c_str(), longFolderAnsi.c_str()},
      {L"E:\\top.mp3", "E:\\top.mp3", "E:"},
      {nullptr, "D:\\Music\\old.mp3", "D:\\Music"},
  };
  for (const Case& c : cases) {
    Open("D:\\Music\\old.mp3", "D:\\Music");
    answer = c.answer;
    ClickFileButton();
    EXPECT_EQ(c.file, settings.BgmFile);
    EXPECT_EQ(c.folder, settings.BgmFolder);
    // The next window starts where the last choice left the folder.
    ClickFileButton();
    EXPECT_EQ(std::wstring(c.folder, c.folder + std::string(c.folder).size()),
              seen.initialDir);
    EXPECT_FALSE(disk.WroteAnything());
    TearDown();
    SetUp();
  }
}

// A real file named "夜想曲.mp3", which code page 1252 cannot spell: the
// dialog keeps a name of it that opens (its short form), not one with "?"
// for the letters, which would lose the music without a word.
TEST_F(OpenFileRecord, AFileTheCodePageCannotSpellIsKeptByANameThatOpens) {
  ASSERT_EQ(1252u, GetACP()) << "the test entry runs this under code page 1252";
  wchar_t temp[MAX_PATH] = {0};
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::wstring folder =
      std::wstring(temp) + L"nocteva-open-file-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring file = folder + L"\\\u591C\u60F3\u66F2.mp3";
  // What an earlier run that stopped half-way left (the prefix is reused).
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  HANDLE created = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, created);
  DWORD written = 0;
  WriteFile(created, "ID3", 3, &written, nullptr);
  CloseHandle(created);

  Open("", "C:\\Saver");
  answer = file.c_str();
  ClickFileButton();
  const std::string kept = settings.BgmFile;
  EXPECT_FALSE(kept.empty());
  EXPECT_EQ(std::string::npos, kept.find('?')) << kept;
  HANDLE opened = CreateFileA(kept.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, opened) << kept;
  if (opened != INVALID_HANDLE_VALUE) {
    char bytes[4] = {0};
    DWORD read = 0;
    ReadFile(opened, bytes, 3, &read, nullptr);
    EXPECT_STREQ("ID3", bytes);
    CloseHandle(opened);
  }
  DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST_F(OpenFileRecord, OnlyTheFileSourceEnablesTheButton) {
  for (int16_t kind : {0, 1, 5}) {
    Open("", "C:\\Saver", kind);
    ClickFileButton();
    EXPECT_EQ(0, seen.calls) << "kind " << kind;
    TearDown();
    SetUp();
  }
  Open("", "C:\\Saver", 2);
  ClickFileButton();
  EXPECT_EQ(1, seen.calls);
}

}  // namespace
