// recording_renderer.exe: a stand-in for the renderer that records how it
// was started. The end-to-end tests copy it beside Nocteva.scr under the
// name Nocteva.dll. At start it writes two lines into command_line.txt in
// its own folder:
//   command_line=<GetCommandLineA(), byte for byte>
//   module=<GetModuleFileNameA of itself>
// then opens a plain window titled "NoctevaVC" and runs until that window is
// closed (WM_CLOSE, Escape) or 60 s have passed, so a forgotten one never
// outlives its test.
#include <windows.h>

#include <string>

namespace {

constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK RecordingWindowProc(HWND window, UINT message, WPARAM wParam,
                                     LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) DestroyWindow(window);
      return 0;
    case WM_TIMER:
      if (wParam == kLifetimeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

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
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecordingWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  windowClass.lpszClassName = "RecordingRenderer";
  if (!RegisterClassA(&windowClass)) return 1;
  HWND window = CreateWindowExA(0, "RecordingRenderer", "NoctevaVC",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 200, 200, 320,
                                240, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  SetTimer(window, kLifetimeTimer, 60000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
