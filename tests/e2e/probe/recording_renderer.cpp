// recording_renderer.exe: a stand-in for the renderer that records how it
// was started. The end-to-end tests copy it beside Nocteva.scr under the
// name Nocteva.dll. At start it writes two lines into command_line.txt in
// its own folder:
//   command_line=<GetCommandLineA(), byte for byte>
//   module=<GetModuleFileNameA of itself>
// then opens the stand-ins' "NoctevaVC" window.
#include <windows.h>

#include <string>

#include "stand_in_renderer_window.h"

namespace {

// Writes the record beside the program; false when it could not.
bool RecordStart() {
  char module[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, module, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  const std::string modulePath(module, length);
  const std::string::size_type slash = modulePath.find_last_of('\\');
  if (slash == std::string::npos) return false;
  const std::string record = "command_line=" + std::string(GetCommandLineA()) +
                             "\nmodule=" + modulePath + "\n";
  const std::string file = modulePath.substr(0, slash) + "\\command_line.txt";
  HANDLE handle = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  DWORD written = 0;
  const BOOL ok = WriteFile(handle, record.data(), static_cast<DWORD>(record.size()),
                            &written, nullptr);
  CloseHandle(handle);
  return ok && written == record.size();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  if (!RecordStart()) return 1;
  return RunStandInRendererWindow(instance, "RecordingRenderer");
}
