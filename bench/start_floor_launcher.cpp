// The floor of the start-time benchmark, first half: the least program that
// does what Nocteva.scr /s does on the way to a picture. It starts
// start_floor_window.exe from its own folder, by its quoted path and with no
// arguments, and waits for it to end. Run by tools/bench.sh only.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH + 32];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 1;
  DWORD slash = length;
  while (slash > 0 && path[slash - 1] != '\\' && path[slash - 1] != '/') --slash;
  lstrcpyA(path + slash, "start_floor_window.exe");

  char commandLine[MAX_PATH + 40];
  wsprintfA(commandLine, "\"%s\"", path);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(path, commandLine, nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return 1;
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  return 0;
}
