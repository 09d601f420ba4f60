// window_probe fit TITLE: hooks the thread of the window with
// window_probe_fit.dll (beside the probe), asks the hook to measure the
// window's controls and prints its report (see fit_report.h, fit_hook.cpp),
// then measured=1; measured=0 when the hook did not answer.
#include <cstdio>
#include <cwchar>
#include <string>

#include "fit_report.h"

int FitCommand(HWND window) {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring library(path, length);
  library = library.substr(0, library.find_last_of(L"\\/") + 1) + kFitLibraryName;
  HMODULE module = LoadLibraryW(library.c_str());
  const auto hook = module ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void (*)()>(
                                 GetProcAddress(module, kFitHookName)))
                           : nullptr;
  if (!hook) {
    std::printf("measured=0\nerror=no hook library\n");
    return 1;
  }
  wchar_t name[64];
  swprintf(name, 64, kFitMappingFormat, static_cast<unsigned long>(GetCurrentProcessId()));
  HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                      sizeof(FitReport), name);
  auto* report = mapping ? static_cast<FitReport*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0))
                         : nullptr;
  int status = 1;
  if (report) {
    report->done = 0;
    report->size = 0;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    HHOOK hooked = SetWindowsHookExW(WH_CALLWNDPROC, hook, module, thread);
    if (hooked) {
      DWORD_PTR result = 0;
      SendMessageTimeoutW(window, RegisterWindowMessageW(kFitMessageName),
                          GetCurrentProcessId(), 0, SMTO_ABORTIFHUNG, 10000, &result);
      UnhookWindowsHookEx(hooked);
    }
    if (report->done) {
      std::fwrite(report->text, 1, report->size, stdout);
      status = 0;
    }
    UnmapViewOfFile(report);
  }
  if (mapping) CloseHandle(mapping);
  std::printf("measured=%d\n", status == 0 ? 1 : 0);
  return status;
}
