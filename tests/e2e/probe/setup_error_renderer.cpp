// setup_error_renderer.exe: the real renderer program (RunRenderer over the
// platform's own window calls) with one set-up step made to fail, for the
// full-screen tests on a display that takes the mode: the display mode is
// really changed first, and the "ERROR" message box is the real one.
// The step is the command-line argument, CreateWindowExA, ChoosePixelFormat
// or wglMakeCurrent; with none (as the host starts it, copied beside
// Nocteva.scr under the name Nocteva.dll) ChoosePixelFormat.
// It writes what it did into setup_error_renderer.log beside itself, one
// line each:
//   display_mode request=WxHxB result=CODE   the full-screen request
//   failed STEP mode=WxH                     the failed step, with the mode
//                                            in force at that moment
//   display_mode reset result=CODE           ChangeDisplaySettingsA(NULL, 0)
//   message_box closed                       once the box is dismissed
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "win32/win32_renderer_main.h"
#include "win32/win32_window_api.h"

namespace {

WindowApi api;
std::string failing;
std::string logPath;

void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  FILE* file = std::fopen(logPath.c_str(), "ab");
  if (!file) return;
  va_list args;
  va_start(args, format);
  std::vfprintf(file, format, args);
  va_end(args);
  std::fputc('\n', file);
  std::fclose(file);
}

// Logs the failure of STEP with the display mode of that moment.
void LogFailure(const char* step) {
  DEVMODEA mode;
  std::memset(&mode, 0, sizeof mode);
  mode.dmSize = sizeof mode;
  EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
  Log("failed %s mode=%lux%lu", step, mode.dmPelsWidth, mode.dmPelsHeight);
}

LONG WINAPI ChangeDisplaySettingsLogged(DEVMODEA* mode, DWORD flags) {
  const LONG result = ::ChangeDisplaySettingsA(mode, flags);
  if (mode) {
    Log("display_mode request=%lux%lux%lu result=%ld", mode->dmPelsWidth,
        mode->dmPelsHeight, mode->dmBitsPerPel, result);
  } else {
    Log("display_mode reset result=%ld", result);
  }
  return result;
}

HWND WINAPI CreateWindowFailing(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int,
                                int, HWND, HMENU, HINSTANCE, LPVOID) {
  LogFailure("CreateWindowExA");
  return nullptr;
}

int WINAPI ChoosePixelFormatFailing(HDC, const PIXELFORMATDESCRIPTOR*) {
  LogFailure("ChoosePixelFormat");
  return 0;
}

BOOL WINAPI MakeCurrentFailing(HDC dc, HGLRC context) {
  // Only the call that makes the context current fails; the one of the
  // teardown (no context) is the platform's.
  if (!context) return ::wglMakeCurrent(dc, context);
  LogFailure("wglMakeCurrent");
  return FALSE;
}

int WINAPI MessageBoxLogged(HWND owner, LPCSTR text, LPCSTR caption,
                            UINT type) {
  const int answer = ::MessageBoxA(owner, text, caption, type);
  Log("message_box closed");
  return answer;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, sizeof path);
  logPath = path;
  logPath = logPath.substr(0, logPath.find_last_of('\\') + 1) +
            "setup_error_renderer.log";
  failing = commandLine && *commandLine ? commandLine : "ChoosePixelFormat";

  api = PlatformWindowApi();
  api.ChangeDisplaySettingsA = ChangeDisplaySettingsLogged;
  api.MessageBoxA = MessageBoxLogged;
  if (failing == "CreateWindowExA") {
    api.CreateWindowExA = CreateWindowFailing;
  } else if (failing == "ChoosePixelFormat") {
    api.ChoosePixelFormat = ChoosePixelFormatFailing;
  } else if (failing == "wglMakeCurrent") {
    api.wglMakeCurrent = MakeCurrentFailing;
  } else {
    Log("unknown step %s", failing.c_str());
    return 2;
  }
  return RunRenderer(api);
}
