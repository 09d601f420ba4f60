// The music-file picker of the settings dialog: the platform's open-file
// window with the dialog as owner, the one filter named in the language's
// words ("BGMﾌｧｲﾙ (MP3 WAV)", "Music files (MP3 WAV)") with the pattern
// "*.MP3;*.WAV" in every language, a file-name buffer of 32,768 characters
// (the longest path the wide file functions take) and a file-title buffer
// of 256 (the longest name and its NUL), the start folder and the
// language's title ("ﾌｧｲﾙを開く", "Open File"), flags 0, in the record of
// 76 bytes (no members past the file-extension offset and default
// extension).
//
// The window is the wide-character one (GetOpenFileNameW), so its texts
// show whatever the system's code page; the start folder comes in and
// the chosen path goes out in the ANSI code page, the form settings are kept
// and stored in. A chosen path that the ANSI code page cannot spell is given
// in its short (8.3) form when the file system has one, so the stored name
// still opens.
#pragma once

#include <windows.h>

#include <string>

#include "language/ui_language.h"

struct OpenFileResult {
  long result = 0;       // the window's return value: 0 cancelled or failed
  std::string fileName;  // ANSI, up to the first NUL
};

OpenFileResult ShowOpenFileWindow(HWND owner, const std::string& startFolder,
                                  UiLanguage language);
