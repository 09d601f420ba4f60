// Entry point of Nocteva.scr, the screensaver host. Reads the argument text
// from the command line and the host's folder from the program's own path,
// wires the real desktop, profile functions and music, runs the entry
// procedure, and then dispatches messages for as long as one of the host's
// forms is loaded: the process ends when the last form goes.
#include <windows.h>

#include "command_line.h"
#include "entry.h"
#include "language/win32_display_language.h"
#include "music/music.h"
#include "platform/win32_desktop.h"
#include "platform/win32_profile.h"
#include "platform/win32_program_file.h"
#include "runtime/win32_form.h"
#include "runtime/win32_locale.h"
#include "settings/paths.h"
#include "win32_host_forms.h"

namespace {

// The system code page's lead bytes, so that the path helpers never take the
// second byte of a double-byte character for a backslash.
bool SystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // First: the host's own folder is cut by these characters too.
  SetPathLeadByteTest(&SystemLeadByte);
  Win32Desktop desktop;
  Win32Profile profile;
  Music music;
  const std::string hostFolder = ProgramFolderOf(ProgramFilePath());
  // The one choice of the language every text shown is in.
  const UiLanguage language = LanguageForDisplay(UserDisplayLanguage());
  Win32HostForms forms(desktop, profile, music, hostFolder, language);
  RunEntry(ArgumentText(GetCommandLineA()), hostFolder, desktop, profile, forms,
           language, LocaleDecimalSeparator());
  RunFormsMessageLoop();
  return 0;
}
