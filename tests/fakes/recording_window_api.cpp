#include "recording_window_api.h"

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kCoverClass[] = "NoctevaCover";
constexpr int kTaskBarHeight = 40;

// The single state behind all the wrappers, which are plain function pointers and so have no
// object to carry it. It has no lock.
RecordedWindowCalls record;

// The attribute lets the compiler check the arguments against the format: the format is parameter
// 1, the values start at parameter 2.
void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* format, ...) {
  // vsnprintf cuts a longer line at 159 characters and still ends it with a NUL, so a long class
  // or function name cannot overrun the buffer.
  char line[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  record.log.push_back(line);
}

bool Fails(FailingStep step) { return record.failing == step; }

// Compares characters, so the name must be a real string; a class atom passed in its place would
// be read as an address.
bool IsCoverClass(LPCSTR name) { return std::strcmp(name, kCoverClass) == 0; }

ATOM WINAPI RegisterClassRecorded(const WNDCLASSA* windowClass) {
  Log("RegisterClassA(%s)", windowClass->lpszClassName);
  // The structure is kept before any failure is decided, so a test can inspect a class whose
  // registration was refused. The copy is shallow: its name pointers still belong to the caller.
  // kRegisterClass refuses the cover class too, as its check stands after both branches.
  if (IsCoverClass(windowClass->lpszClassName)) {
    record.coverClass = *windowClass;
    if (Fails(FailingStep::kRegisterCoverClass)) return 0;
  } else {
    record.windowClass = *windowClass;
  }
  if (Fails(FailingStep::kRegisterClass)) return 0;
  return ::RegisterClassA(windowClass);
}

BOOL WINAPI UnregisterClassRecorded(LPCSTR name, HINSTANCE instance) {
  Log("UnregisterClassA(%s)", name);
  return ::UnregisterClassA(name, instance);
}

LONG WINAPI ChangeDisplaySettingsRecorded(DEVMODEA* mode, DWORD flags) {
  // A null mode asks for the desktop's own mode back. It goes to the real function even when modes
  // are only reported as accepted, and leaves the recorded displayMode as it was.
  if (!mode) {
    Log("ChangeDisplaySettingsA(null,%lu)", flags);
    return ::ChangeDisplaySettingsA(nullptr, flags);
  }
  Log("ChangeDisplaySettingsA(mode,%lu)", flags);
  record.displayMode = *mode;
  record.displayModeFlags = flags;
  return record.acceptDisplayMode ? DISP_CHANGE_SUCCESSFUL
                                  : ::ChangeDisplaySettingsA(mode, flags);
}

int WINAPI GetSystemMetricsRecorded(int index) {
  return ::GetSystemMetrics(index);
}

HWND WINAPI CreateWindowRecorded(DWORD exStyle, LPCSTR className,
                                 LPCSTR title, DWORD style, int x, int y,
                                 int width, int height, HWND parent, HMENU menu,
                                 HINSTANCE instance, LPVOID param) {
  Log("CreateWindowExA(%s)", className);
  HWND window = nullptr;
  if (!Fails(FailingStep::kCreateWindow) &&
      !(IsCoverClass(className) && Fails(FailingStep::kCreateCover))) {
    window = ::CreateWindowExA(exStyle, className, title, style, x, y, width,
                               height, parent, menu, instance, param);
  }
  // A failed creation is entered as well, with a null handle. The entry comes after the real call,
  // so messages handled during creation run before the window is in the list.
  record.windows.push_back(
      {className, title, exStyle, style, x, y, width, height, parent, window});
  return window;
}

// Logged with the class the window was created with: a window that default
// processing of WM_CLOSE has already destroyed has no class left to ask.
BOOL WINAPI DestroyWindowRecorded(HWND window) {
  const char* className = "?";
  // The loop runs on after a match so that the latest creation wins, because the system may give a
  // destroyed window's handle to a new one. A handle not in the list is logged as "?".
  for (const CreatedWindow& created : record.windows) {
    if (created.handle == window) className = created.className.c_str();
  }
  Log("DestroyWindow(%s)", className);
  record.destroyed.push_back(window);
  return ::DestroyWindow(window);
}

HDC WINAPI GetDCRecorded(HWND window) {
  Log("GetDC");
  if (Fails(FailingStep::kGetDC)) return nullptr;
  return ::GetDC(window);
}

int WINAPI ReleaseDCRecorded(HWND window, HDC dc) {
  Log("ReleaseDC");
  return ::ReleaseDC(window, dc);
}

int WINAPI ChoosePixelFormatRecorded(HDC dc,
                                     const PIXELFORMATDESCRIPTOR* format) {
  Log("ChoosePixelFormat");
  record.pixelFormat = *format;
  if (Fails(FailingStep::kChoosePixelFormat)) return 0;
  return ::ChoosePixelFormat(dc, format);
}

BOOL WINAPI SetPixelFormatRecorded(HDC dc, int index,
                                   const PIXELFORMATDESCRIPTOR* format) {
  Log("SetPixelFormat");
  if (Fails(FailingStep::kSetPixelFormat)) return FALSE;
  return ::SetPixelFormat(dc, index, format);
}

HGLRC WINAPI CreateContextRecorded(HDC dc) {
  Log("wglCreateContext");
  if (Fails(FailingStep::kCreateContext)) return nullptr;
  return ::wglCreateContext(dc);
}

BOOL WINAPI MakeCurrentRecorded(HDC dc, HGLRC context) {
  Log("wglMakeCurrent(%s)", dc || context ? "context" : "null");
  // Only making a context current can be made to fail; the release with a null context still goes
  // through, so clean-up after the failure runs for real.
  if (context && Fails(FailingStep::kMakeCurrent)) return FALSE;
  return ::wglMakeCurrent(dc, context);
}

BOOL WINAPI DeleteContextRecorded(HGLRC context) {
  Log("wglDeleteContext");
  return ::wglDeleteContext(context);
}

BOOL WINAPI ShowWindowRecorded(HWND window, int command) {
  Log("ShowWindow(%d)", command);
  // The result is taken before the hook runs, so the caller gets ShowWindow's own answer whatever
  // the hook does to the window.
  const BOOL result = ::ShowWindow(window, command);
  if (record.onShow) record.onShow(window);
  return result;
}

BOOL WINAPI SetForegroundWindowRecorded(HWND window) {
  Log("SetForegroundWindow");
  return ::SetForegroundWindow(window);
}

HWND WINAPI SetFocusRecorded(HWND window) {
  Log("SetFocus");
  return ::SetFocus(window);
}

int WINAPI ShowCursorRecorded(BOOL show) {
  Log("ShowCursor(%d)", show ? 1 : 0);
  return ::ShowCursor(show);
}

BOOL WINAPI SwapBuffersRecorded(HDC dc) {
  const BOOL result = ::SwapBuffers(dc);
  // Counted before the hook, so the first swap is number 1. Only that one is logged, which keeps a
  // long main loop from flooding the log. The hook needs at least one recorded window, since
  // Renderer() takes the front of the list.
  ++record.swaps;
  if (record.swaps == 1) Log("SwapBuffers(first)");
  if (record.onSwap) record.onSwap(record.Renderer().handle, record.swaps);
  return result;
}

int WINAPI MessageBoxRecorded(HWND owner, LPCSTR text, LPCSTR caption,
                              UINT type) {
  Log("MessageBoxA");
  WNDCLASSA existing;
  // No real box is opened, as it would wait for a click. The three look-ups run at the moment of
  // the call, so they show whether the windows and the class were already gone when the message
  // appeared.
  record.messageBoxes.push_back(
      {owner, text ? text : "", caption ? caption : "", type,
       ::FindWindowA(nullptr, "NoctevaVC") != nullptr,
       ::GetClassInfoA(GetModuleHandleA(nullptr), "GLWindow", &existing) !=
           FALSE,
       ::FindWindowA(kCoverClass, nullptr) != nullptr});
  return IDOK;
}

// Stand-in monitors are numbered from 1 in the order of record.monitors.
BOOL WINAPI EnumDisplayMonitorsRecorded(HDC dc, LPCRECT clip,
                                        MONITORENUMPROC callback, LPARAM data) {
  Log("EnumDisplayMonitors");
  if (record.monitors.empty())
    return ::EnumDisplayMonitors(dc, clip, callback, data);
  for (size_t i = 0; i < record.monitors.size(); ++i) {
    RECT rect = record.monitors[i];
    if (!callback(reinterpret_cast<HMONITOR>(i + 1), dc, &rect, data)) break;
  }
  return TRUE;
}

BOOL WINAPI GetMonitorInfoRecorded(HMONITOR monitor, LPMONITORINFO info) {
  if (record.monitors.empty()) return ::GetMonitorInfoA(monitor, info);
  // Undoes the numbering from 1: handle 1 is index 0. A null handle wraps round to the largest
  // size_t and fails the range check, as does the handle of a monitor the test has since removed.
  const size_t index = reinterpret_cast<size_t>(monitor) - 1;
  if (index >= record.monitors.size() || info->cbSize < sizeof(MONITORINFO))
    return FALSE;
  info->rcMonitor = record.monitors[index];
  // A task bar along the bottom: the work area is the rest, never what a
  // cover must hide.
  info->rcWork = record.monitors[index];
  // For a monitor from (0,0) to (800,600) the work area ends at 560, while rcMonitor keeps 600.
  info->rcWork.bottom -= kTaskBarHeight;
  info->dwFlags = index == 0 ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

// ---- the swap-interval extension ----

constexpr char kSwapControl[] = "WGL_EXT_swap_control";

// `list` without the whole name WGL_EXT_swap_control, and with it at its end
// when `listed`; kept until the next call.
const char* WithSwapControlIf(bool listed, const char* list, std::string* kept) {
  // Cleared before the list is read, so `list` must not point into `kept`.
  kept->clear();
  const char* at = list ? list : "";
  while (*at) {
    const char* end = std::strchr(at, ' ');
    if (!end) end = at + std::strlen(at);
    const std::string name(at, end);
    // Whole names are compared, so a longer one such as WGL_EXT_swap_control_tear stays in. Empty
    // names, from doubled or trailing spaces, are dropped.
    if (!name.empty() && name != kSwapControl) {
      if (!kept->empty()) kept->push_back(' ');
      kept->append(name);
    }
    // Steps over a space but stays on the closing NUL; going one further would read past the
    // string.
    at = *end ? end + 1 : end;
  }
  // With `listed`, "A  WGL_EXT_swap_control B" becomes "A B WGL_EXT_swap_control", and a null or
  // empty list becomes the name alone, without a leading space.
  if (listed) kept->append(kept->empty() ? "" : " ").append(kSwapControl);
  return kept->c_str();
}

// The places a driver lists its WGL extensions in.
enum class ExtensionList { kWglArb, kWglExt, kGl };

// What the stand-in driver answers for one list: the real answer, or the
// real list with the extension in it or out of it as the record asks.
const char* ListAnswer(ExtensionList place, const char* real, std::string* kept) {
  switch (record.swapControl) {
    case SwapControl::kAsTheDriver:
    case SwapControl::kNoFunction:
      return real;
    case SwapControl::kNotListed:
      // A null answer stays null here, whereas the two cases below turn it into a string, possibly
      // an empty one.
      return real ? WithSwapControlIf(false, real, kept) : real;
    case SwapControl::kOnlyExtString:
      return WithSwapControlIf(place == ExtensionList::kWglExt, real, kept);
    case SwapControl::kOnlyGlExtensions:
      return WithSwapControlIf(place == ExtensionList::kGl, real, kept);
  }
  return real;
}

// Whether the stand-in driver has the function that reads the list.
bool HasListFunction(ExtensionList place) {
  switch (record.swapControl) {
    case SwapControl::kOnlyExtString: return place != ExtensionList::kWglArb;
    case SwapControl::kOnlyGlExtensions: return false;
    default: return true;
  }
}

using ExtensionsArb = const char*(WINAPI*)(HDC);
using ExtensionsExt = const char*(WINAPI*)();
using SwapIntervalExt = BOOL(WINAPI*)(int);
ExtensionsArb realExtensionsArb = nullptr;
ExtensionsExt realExtensionsExt = nullptr;
SwapIntervalExt realSwapInterval = nullptr;

const char* WINAPI ExtensionsArbRecorded(HDC dc) {
  // Each list has its own buffer, so reading one list does not overwrite the answer a caller still
  // holds from another.
  static std::string kept;
  return ListAnswer(ExtensionList::kWglArb, realExtensionsArb(dc), &kept);
}

const char* WINAPI ExtensionsExtRecorded() {
  static std::string kept;
  // The real pointer may be null when the record asks for kOnlyExtString; the list is then built
  // from nothing and holds just the extension's name.
  return ListAnswer(ExtensionList::kWglExt, realExtensionsExt ? realExtensionsExt() : nullptr,
                    &kept);
}

BOOL WINAPI SwapIntervalRecorded(int interval) {
  Log("wglSwapIntervalEXT(%d)", interval);
  return realSwapInterval(interval);
}

// Between function types through the generic one, which every function type
// may be cast to and from.
template <typename To, typename From>
To FunctionCast(From function) {
  return reinterpret_cast<To>(reinterpret_cast<void (*)()>(function));
}

// The extension functions, each handed out as a recording stand-in (the EXT
// list's also where the real driver has none, when the record lists the
// extension there), or not at all where the stand-in driver has none.
PROC WINAPI GetProcAddressRecorded(LPCSTR name) {
  Log("wglGetProcAddress(%s)", name);
  PROC real = ::wglGetProcAddress(name);
  if (std::strcmp(name, "wglGetExtensionsStringARB") == 0) {
    if (!real || !HasListFunction(ExtensionList::kWglArb)) return nullptr;
    realExtensionsArb = FunctionCast<ExtensionsArb>(real);
    return FunctionCast<PROC>(&ExtensionsArbRecorded);
  }
  if (std::strcmp(name, "wglGetExtensionsStringEXT") == 0) {
    if (!HasListFunction(ExtensionList::kWglExt)) return nullptr;
    if (!real && record.swapControl != SwapControl::kOnlyExtString) return nullptr;
    realExtensionsExt = FunctionCast<ExtensionsExt>(real);
    return FunctionCast<PROC>(&ExtensionsExtRecorded);
  }
  if (!real) return nullptr;
  if (std::strcmp(name, "wglSwapIntervalEXT") == 0) {
    if (record.swapControl == SwapControl::kNoFunction) return nullptr;
    realSwapInterval = FunctionCast<SwapIntervalExt>(real);
    return FunctionCast<PROC>(&SwapIntervalRecorded);
  }
  return real;
}

const unsigned char* WINAPI GetStringRecorded(unsigned int name) {
  static std::string kept;
  if (name == GL_EXTENSIONS) Log("glGetString(GL_EXTENSIONS)");
  const GLubyte* answer = ::glGetString(name);
  // Other strings, such as the version, pass through unlogged and unchanged.
  if (name != GL_EXTENSIONS) return answer;
  return reinterpret_cast<const unsigned char*>(
      ListAnswer(ExtensionList::kGl, reinterpret_cast<const char*>(answer), &kept));
}

}  // namespace

RecordedWindowCalls& ResetRecordedWindowCalls(FailingStep failing,
                                              bool acceptDisplayMode) {
  // Assigning a fresh value also drops the hooks, the monitors and the swapControl choice, so a
  // test sets those through the returned reference after this call. The object itself stays the
  // same, so earlier references now show the new run.
  record = RecordedWindowCalls{};
  record.failing = failing;
  record.acceptDisplayMode = acceptDisplayMode;
  return record;
}

const RecordedWindowCalls& RecordedCalls() { return record; }

const WindowApi& RecordingWindowApi() {
  // The entries are matched by position and must follow the member order of WindowApi.
  // DestroyWindowRecorded and SetForegroundWindowRecorded share a signature, so the compiler would
  // not notice if they changed places.
  static const WindowApi api = {
      RegisterClassRecorded,     UnregisterClassRecorded,
      ChangeDisplaySettingsRecorded, GetSystemMetricsRecorded,
      CreateWindowRecorded,      DestroyWindowRecorded,
      GetDCRecorded,             ReleaseDCRecorded,
      ChoosePixelFormatRecorded, SetPixelFormatRecorded,
      CreateContextRecorded,     MakeCurrentRecorded,
      DeleteContextRecorded,     ShowWindowRecorded,
      SetForegroundWindowRecorded, SetFocusRecorded,
      ShowCursorRecorded,        SwapBuffersRecorded,
      MessageBoxRecorded,        EnumDisplayMonitorsRecorded,
      GetMonitorInfoRecorded,    GetProcAddressRecorded,
      GetStringRecorded,
  };
  return api;
}
