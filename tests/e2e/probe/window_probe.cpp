// window_probe.exe: looks at top-level windows the way a Windows program sees
// them, for the end-to-end scripts, which cannot ask Wine directly. Each
// command prints one key=value pair per line on stdout and returns 0 when it
// could do what was asked, 1 when the window was not found or the call failed,
// and 2 for a malformed command line.
//
//   find TITLE                  FindWindowA(NULL, TITLE): class, rectangles,
//                               styles, visibility, owner, foreground, and
//                               the frame that AdjustWindowRectEx puts
//                               around a client area for the window's
//                               styles (frame_left/top/right/bottom, each
//                               the width of that side), and the window
//                               with the keyboard focus in the window's
//                               thread (focus, 0 for none)
//   send TITLE MSG WP LP [MS]   SendMessageTimeoutA (default 2000 ms)
//   post TITLE MSG WP LP        PostMessageA
//   cursor                      GetCursorInfo flags
//   screen                      GetSystemMetrics SM_CXSCREEN / SM_CYSCREEN,
//                               and the desktop window's handle
//                               (GetDesktopWindow, decimal: desktop=N)
//   codepage                    GetACP: the ANSI code page programs started
//                               like this one run under (acp), and the
//                               user's display language
//                               (GetUserDefaultUILanguage: ui_language=0x0411)
//   foreground                  the foreground window: its handle, class,
//                               title (UTF-8, so any title can be compared
//                               whatever the code page) and the window with
//                               the keyboard focus in its thread (focus, 0
//                               for none); found=0 when there is none
//   wave                        waveOutGetNumDevs
//   tone MS                     plays MS milliseconds of a 441 Hz square wave
//                               (22050 Hz, 16 bit, mono) through waveOut
//   window TITLE [options]      opens a test window of its own (see below)
//   children TITLE              the child windows of the top-level window
//                               TITLE, all levels, one line each:
//                               "child=HWND parent=HWND class=C left=L top=T
//                               right=R bottom=B visible=V style=S
//                               [checked=K] title=TEXT" (screen rectangles;
//                               checked, BM_GETCHECK's answer, for check boxes
//                               and radio buttons (class Button) only; the
//                               title last, as it may hold blanks and line
//                               breaks), then count=N
//   msgbox TITLE                the message box (dialog class #32770) titled
//                               TITLE: caption, text (its static control
//                               0xFFFF; a line break as the two characters
//                               \n) and button captions, all UTF-8, its
//                               owner window and whether it is visible yet
//                               (a box is shown only once it has laid itself
//                               out and removed the buttons it does not use);
//                               its icon (the handle its icon control shows,
//                               0 for a box without one: icon=0x...) and that
//                               control's screen rectangle (icon_left,
//                               icon_top, icon_right, icon_bottom), where a
//                               screenshot shows which icon it is
//   processes                   the running processes: "process=PID NAME"
//                               per line
//   count TITLE                 the number of top-level windows whose whole
//                               title is TITLE, case and all (hidden ones
//                               count): count=N
//   monitors                    EnumDisplayMonitors with GetMonitorInfoA, one
//                               line each: "monitor=I left=L top=T right=R
//                               bottom=B primary=0|1", then count=N and the
//                               virtual screen (virtual_left, virtual_top,
//                               virtual_width, virtual_height)
//   modes                       the current display mode of each display
//                               attached to the desktop (EnumDisplayDevicesA,
//                               EnumDisplaySettingsA ENUM_CURRENT_SETTINGS), one
//                               line each: "display=NAME width=W height=H
//                               bits=B x=X y=Y primary=0|1", then count=N
//   reset-mode                  ChangeDisplaySettingsA(NULL, 0), back to the
//                               modes of the registry, as a program that
//                               changed them does when it ends: result=CODE
//   dpi TITLE                   the display scaling as Windows tells it for the
//                               window TITLE: awareness (of the window's
//                               thread when it was made: 0 unaware, 1 system,
//                               2 per monitor, -1 when Windows cannot tell),
//                               v2 (1 when that is the per-monitor v2 form)
//                               and window_dpi (GetDpiForWindow); then the
//                               probe's own: system_dpi (GetDpiForSystem, 0
//                               when missing), logpixels (LOGPIXELSY of the
//                               screen, as the probe sees it)
//   windows PID                 the top-level windows of process PID, hidden
//                               ones too, in z-order (topmost first), one line
//                               each: "window=HWND class=C left=L top=T
//                               right=R bottom=B visible=V style=S exstyle=E
//                               owner=HWND title=TEXT", then count=N and
//                               foreground=HWND (the foreground window, of
//                               whatever process)
//   fit TITLE                   every visible control of the window, at
//                               every level, with its text measured in its
//                               own font on its own DC, inside the program
//                               that owns it: one "control=HWND class=C
//                               kind=K width=W height=H room=R extent=E
//                               needed=N fits=0|1 font=FACE,HEIGHT
//                               title=TEXT" line each (the client size, the
//                               width the text may take and the size it
//                               takes; fit_hook.cpp), then measured=1
//   hold PATH SECONDS           holds the file PATH open for reading as another
//                               program may, sharing nothing but its deletion
//                               (FILE_SHARE_DELETE): it can be renamed over or
//                               deleted, not opened for reading or writing.
//                               Prints held=1 once it is open (held=0 and
//                               status 1 when it does not open), then waits
//                               SECONDS and lets it go
//   limited PROGRAM [ARG...]    runs PROGRAM as Windows runs an
//                               administrator's program before it is given
//                               the rights that UAC holds back: with this
//                               process's token but the Administrators group
//                               for deny only. The command line is PROGRAM
//                               quoted, then the ARGs as they are, one blank
//                               apart. Waits for it and prints exit_code=N
//                               (its exit code is the probe's status too)
//   window-text TITLE           the text the window itself answers to
//                               WM_GETTEXT (UTF-8; line breaks as \n), which
//                               for an edit field or a list-only combo box
//                               is what it shows, where the children
//                               command's title is the text the system
//                               keeps for the window: text=...
//   text-extent FACE CHARSET HEIGHT UNDERLINE TEXT [WINDOW]
//                               the extent of TEXT in a font made as the
//                               host makes its own (CreateFontW: character
//                               height HEIGHT pixels when negative, weight
//                               400, UNDERLINE 0 or 1, CHARSET, default
//                               precision and quality, face FACE), measured
//                               with GetTextExtentPoint32W on the DC of the
//                               window WINDOW (a title or hwnd=NUMBER, its
//                               client_width and client_height printed too)
//                               or of the screen: face (the face GDI chose),
//                               width, height, ascent. FACE and TEXT are
//                               UTF-8, whatever the code page
//   text-ink FACE CHARSET HEIGHT UNDERLINE TEXT [COLOUR GROUND]
//                               TEXT drawn as the host draws a label
//                               (DrawTextW, one line, no prefix) in that font,
//                               in COLOUR on GROUND (RRGGBB; black on white
//                               unless given), at 0,0 of a picture of its
//                               extent and two columns more: width, height,
//                               face, then one line per row, "ink=" and two
//                               hex digits a pixel, how far it went from the
//                               ground to the text's colour (00 not at all,
//                               ff all the way): how much of it the text
//                               covers, as the system blends a text's edges
//                               into that ground
//
// The probe itself runs aware of the display scaling, per monitor, where
// Windows knows of it: its rectangles are in the screen's real pixels
// whatever the scaling.
//
// Numbers on the command line are decimal or 0x-prefixed hexadecimal. A
// TITLE of the form hwnd=NUMBER names the window with that handle instead,
// for a window whose caption changes or that shares its caption with
// another (found=0 once it is gone).
//
// The "window" command gives the harness's own tests a program whose
// behaviour is known: a plain GDI window of class "ProbeWindow", client area
// filled with one colour, that logs each key press and left click on stdout
// and ends on Escape with a chosen exit code. Options:
//   --color RRGGBB   client colour (default 336699)
//   --size W H       outer size (default 400 300), placed at --pos X Y
//   --pos X Y        outer top-left (default 100 100)
//   --hide-cursor    calls ShowCursor(FALSE) once after showing the window
//   --exit-code N    exit code after Escape (default 0)
//   --seconds N      closes itself after N seconds with exit code 3 (default
//                    60), so a forgotten window never outlives its test
//   --pane W H       also a grey (404040) child window of class "ProbePane", W x H
//                    pixels at client point 10,10, as the display settings'
//                    preview pane; prints pane=HWND. A message WM_APP (0x8000)
//                    posted to the test window destroys the pane and prints
//                    pane_destroyed=1
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fit_report.h"

namespace {

void Print(const char* key, const char* value) {
  std::printf("%s=%s\n", key, value);
}

void PrintInt(const char* key, long long value) {
  std::printf("%s=%lld\n", key, value);
}

void PrintHex(const char* key, unsigned long value) {
  std::printf("%s=0x%08lx\n", key, value);
}

void PrintHex4(const char* key, unsigned value) {
  std::printf("%s=0x%04x\n", key, value);
}

bool ParseNumber(const char* text, long long* value) {
  char* end = nullptr;
  const long long parsed = std::strtoll(text, &end, 0);
  if (end == text || *end != '\0') return false;
  *value = parsed;
  return true;
}

int Usage() {
  std::fprintf(stderr,
               "usage: window_probe find TITLE | send TITLE MSG WP LP [MS] | "
               "post TITLE MSG WP LP | cursor | screen | wave | tone MS | "
               "window TITLE [opts] | children TITLE | msgbox TITLE | codepage | foreground | "
               "processes | count TITLE | monitors | modes | reset-mode | dpi TITLE | windows PID | "
               "fit TITLE | hold PATH SECONDS | limited PROGRAM [ARG...] | window-text TITLE | "
               "text-extent FACE CHARSET HEIGHT UNDERLINE TEXT [WINDOW] | "
               "text-ink FACE CHARSET HEIGHT UNDERLINE TEXT [COLOUR GROUND]\n");
  return 2;
}

// The window that has the keyboard focus in the thread of window (0 when
// none or when the thread cannot be asked).
void PrintFocus(HWND window) {
  GUITHREADINFO thread = {};
  thread.cbSize = sizeof thread;
  const DWORD threadId = GetWindowThreadProcessId(window, nullptr);
  PrintHex("focus", GetGUIThreadInfo(threadId, &thread)
                        ? static_cast<unsigned long>(
                              reinterpret_cast<UINT_PTR>(thread.hwndFocus))
                        : 0ul);
}

HWND FindOrReport(const char* title) {
  HWND window = nullptr;
  long long handle = 0;
  if (std::strncmp(title, "hwnd=", 5) == 0 && ParseNumber(title + 5, &handle)) {
    window = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    if (!IsWindow(window)) window = nullptr;
  } else {
    window = FindWindowA(nullptr, title);
  }
  PrintInt("found", window ? 1 : 0);
  return window;
}

int Find(const char* title) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  PrintHex("hwnd", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));

  char className[256] = {};
  GetClassNameA(window, className, sizeof className);
  Print("class", className);

  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  Print("title", text);

  RECT outer = {};
  GetWindowRect(window, &outer);
  PrintInt("left", outer.left);
  PrintInt("top", outer.top);
  PrintInt("right", outer.right);
  PrintInt("bottom", outer.bottom);
  PrintInt("width", outer.right - outer.left);
  PrintInt("height", outer.bottom - outer.top);

  // The client area in screen coordinates: where a screenshot finds what the
  // program drew.
  RECT client = {};
  GetClientRect(window, &client);
  POINT origin = {0, 0};
  ClientToScreen(window, &origin);
  PrintInt("client_left", origin.x);
  PrintInt("client_top", origin.y);
  PrintInt("client_width", client.right - client.left);
  PrintInt("client_height", client.bottom - client.top);

  const DWORD style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  PrintHex("style", style);
  PrintHex("exstyle", exStyle);
  RECT frame = {0, 0, 0, 0};
  AdjustWindowRectEx(&frame, style, GetMenu(window) != nullptr, exStyle);
  PrintInt("frame_left", -frame.left);
  PrintInt("frame_top", -frame.top);
  PrintInt("frame_right", frame.right);
  PrintInt("frame_bottom", frame.bottom);
  PrintInt("visible", IsWindowVisible(window) ? 1 : 0);
  PrintInt("toplevel", GetParent(window) == nullptr ? 1 : 0);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  PrintInt("pid", processId);
  PrintInt("foreground", GetForegroundWindow() == window ? 1 : 0);
  PrintFocus(window);
  return 0;
}

struct MessageArgs {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

bool ParseMessage(char** argv, MessageArgs* args) {
  long long message = 0, wParam = 0, lParam = 0;
  if (!ParseNumber(argv[0], &message) || !ParseNumber(argv[1], &wParam) ||
      !ParseNumber(argv[2], &lParam))
    return false;
  args->message = static_cast<UINT>(message);
  args->wParam = static_cast<WPARAM>(wParam);
  args->lParam = static_cast<LPARAM>(lParam);
  return true;
}

int Send(const char* title, const MessageArgs& args, UINT timeoutMs) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  DWORD_PTR result = 0;
  const LRESULT ok = SendMessageTimeoutA(window, args.message, args.wParam,
                                         args.lParam, SMTO_ABORTIFHUNG,
                                         timeoutMs, &result);
  PrintInt("ok", ok ? 1 : 0);
  PrintInt("result", static_cast<long long>(static_cast<LONG_PTR>(result)));
  if (!ok) PrintInt("error", GetLastError());
  return ok ? 0 : 1;
}

int Post(const char* title, const MessageArgs& args) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  const BOOL ok = PostMessageA(window, args.message, args.wParam, args.lParam);
  PrintInt("ok", ok ? 1 : 0);
  if (!ok) PrintInt("error", GetLastError());
  return ok ? 0 : 1;
}

int Cursor() {
  CURSORINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (!GetCursorInfo(&info)) {
    PrintInt("ok", 0);
    PrintInt("error", GetLastError());
    return 1;
  }
  PrintInt("ok", 1);
  PrintHex("flags", info.flags);
  PrintInt("showing", (info.flags & CURSOR_SHOWING) ? 1 : 0);
  PrintInt("x", info.ptScreenPos.x);
  PrintInt("y", info.ptScreenPos.y);
  return 0;
}

int Screen() {
  PrintInt("cx", GetSystemMetrics(SM_CXSCREEN));
  PrintInt("cy", GetSystemMetrics(SM_CYSCREEN));
  PrintInt("desktop", static_cast<long long>(reinterpret_cast<intptr_t>(GetDesktopWindow())));
  return 0;
}

int Hold(const char* path, long long seconds) {
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  PrintInt("held", file != INVALID_HANDLE_VALUE ? 1 : 0);
  std::fflush(stdout);
  if (file == INVALID_HANDLE_VALUE) return 1;
  Sleep(static_cast<DWORD>(seconds * 1000));
  CloseHandle(file);
  return 0;
}

int Wave() {
  PrintInt("devices", waveOutGetNumDevs());
  return 0;
}

int Tone(long long milliseconds) {
  constexpr int kRate = 22050;
  constexpr int kPeriod = 50;  // samples: 441 Hz
  WAVEFORMATEX format;
  std::memset(&format, 0, sizeof format);
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 1;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = 2;
  format.nAvgBytesPerSec = kRate * 2;

  HWAVEOUT device = nullptr;
  const MMRESULT opened =
      waveOutOpen(&device, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  PrintInt("open", opened);
  if (opened != MMSYSERR_NOERROR) return 1;

  std::vector<short> samples(static_cast<size_t>(kRate * milliseconds / 1000));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = (i % kPeriod) < kPeriod / 2 ? 8000 : -8000;
  WAVEHDR header;
  std::memset(&header, 0, sizeof header);
  header.lpData = reinterpret_cast<LPSTR>(samples.data());
  header.dwBufferLength = static_cast<DWORD>(samples.size() * sizeof(short));
  waveOutPrepareHeader(device, &header, sizeof header);
  const MMRESULT written = waveOutWrite(device, &header, sizeof header);
  PrintInt("write", written);
  const DWORD deadline = GetTickCount() + static_cast<DWORD>(milliseconds) + 5000;
  while (written == MMSYSERR_NOERROR && !(header.dwFlags & WHDR_DONE) &&
         GetTickCount() < deadline)
    Sleep(10);
  PrintInt("done", (header.dwFlags & WHDR_DONE) ? 1 : 0);
  // Wine marks the buffer done once the sound server holds the last of it;
  // the server plays in real time, and the reset would cut off what it has
  // not played yet.
  Sleep(500);
  waveOutReset(device);
  waveOutUnprepareHeader(device, &header, sizeof header);
  waveOutClose(device);
  return written == MMSYSERR_NOERROR && (header.dwFlags & WHDR_DONE) ? 0 : 1;
}

// --- display scaling ------------------------------------------------------

// The scaling calls of Windows 10 (user32), looked up so that the probe runs
// where they are missing.
using DpiContext = HANDLE;
const DpiContext kPerMonitorAwareV2 = reinterpret_cast<DpiContext>(-4);

template <typename Function>
Function User32(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

void BecomeAwareOfTheScaling() {
  using SetContext = BOOL(WINAPI*)(DpiContext);
  if (auto set = User32<SetContext>("SetProcessDpiAwarenessContext")) set(kPerMonitorAwareV2);
}

int Dpi(const char* title) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  using WindowContext = DpiContext(WINAPI*)(HWND);
  using AwarenessOf = int(WINAPI*)(DpiContext);
  using Equal = BOOL(WINAPI*)(DpiContext, DpiContext);
  using WindowDpi = UINT(WINAPI*)(HWND);
  using SystemDpi = UINT(WINAPI*)();
  const auto windowContext = User32<WindowContext>("GetWindowDpiAwarenessContext");
  const auto awarenessOf = User32<AwarenessOf>("GetAwarenessFromDpiAwarenessContext");
  const auto equal = User32<Equal>("AreDpiAwarenessContextsEqual");
  const auto windowDpi = User32<WindowDpi>("GetDpiForWindow");
  const auto systemDpi = User32<SystemDpi>("GetDpiForSystem");
  const DpiContext context = windowContext ? windowContext(window) : nullptr;
  PrintInt("awareness", context && awarenessOf ? awarenessOf(context) : -1);
  PrintInt("v2", context && equal && equal(context, kPerMonitorAwareV2) ? 1 : 0);
  PrintInt("window_dpi", windowDpi ? windowDpi(window) : 0);
  PrintInt("system_dpi", systemDpi ? systemDpi() : 0);
  HDC screen = GetDC(nullptr);
  PrintInt("logpixels", screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0);
  if (screen) ReleaseDC(nullptr, screen);
  return 0;
}

// --- child windows, message boxes, processes --------------------------------

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0,
                                         nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length - 1));
  return utf8;
}

std::string WindowTextUtf8(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return Utf8(text);
}

struct ChildList {
  int count = 0;
};

// The command line as UTF-16 words, for the commands whose texts may lie
// outside the ANSI code page.
std::vector<std::wstring> WideArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words) return arguments;
  for (int i = 0; i < count; ++i) arguments.emplace_back(words[i]);
  LocalFree(words);
  return arguments;
}

// RRGGBB, six hexadecimal digits.
bool ParseColour(const char* text, COLORREF* colour) {
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(text, &end, 16);
  if (std::strlen(text) != 6 || end != text + 6) return false;
  *colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  return true;
}

// The font of the text commands, made with the very call and fields the
// host's own fonts are made with.
struct TextFont {
  std::wstring face;
  long long charset = 0, height = 0, underline = 0;
};

bool ParseTextFont(const std::vector<std::wstring>& words, char** argv, TextFont* font) {
  font->face = words[2];
  return ParseNumber(argv[3], &font->charset) && ParseNumber(argv[4], &font->height) &&
         ParseNumber(argv[5], &font->underline);
}

HFONT MakeTextFont(const TextFont& font) {
  return CreateFontW(static_cast<int>(font.height), 0, 0, 0, 400, FALSE,
                     font.underline ? TRUE : FALSE, FALSE, static_cast<BYTE>(font.charset),
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, font.face.c_str());
}

void PrintFace(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  Print("face", Utf8(face).c_str());
}

int WindowText(const char* title) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  wchar_t text[1024] = {};
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text),
                           SMTO_ABORTIFHUNG, 2000, &copied)) {
    PrintInt("ok", 0);
    return 1;
  }
  std::string utf8 = Utf8(text), escaped;
  for (const char c : utf8) {
    if (c == '\n') escaped += "\\n";
    else if (c != '\r') escaped += c;
  }
  PrintInt("ok", 1);
  Print("text", escaped.c_str());
  return 0;
}

int TextExtent(const TextFont& font, const std::wstring& text, const char* title) {
  HWND window = nullptr;
  if (title) {
    window = FindOrReport(title);
    if (!window) return 1;
  }
  HFONT made = MakeTextFont(font);
  HDC dc = GetDC(window);
  if (!made || !dc) {
    if (dc) ReleaseDC(window, dc);
    if (made) DeleteObject(made);
    PrintInt("ok", 0);
    return 1;
  }
  HGDIOBJ old = SelectObject(dc, made);
  SIZE extent = {0, 0};
  const BOOL ok = GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  PrintInt("ok", ok ? 1 : 0);
  PrintFace(dc);
  PrintInt("width", extent.cx);
  PrintInt("height", extent.cy);
  PrintInt("ascent", metrics.tmAscent);
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  DeleteObject(made);
  if (window) {
    RECT client = {};
    GetClientRect(window, &client);
    PrintInt("client_width", client.right - client.left);
    PrintInt("client_height", client.bottom - client.top);
  }
  return ok ? 0 : 1;
}

int TextInk(const TextFont& font, const std::wstring& text, COLORREF colour,
            COLORREF ground) {
  HFONT made = MakeTextFont(font);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (!made || !dc) {
    if (dc) DeleteDC(dc);
    if (made) DeleteObject(made);
    PrintInt("ok", 0);
    return 1;
  }
  HGDIOBJ oldFont = SelectObject(dc, made);
  SIZE extent = {0, 0};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  const int width = extent.cx + 2;
  const int height = extent.cy;
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP picture = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!picture || !bits || width <= 0 || height <= 0) {
    SelectObject(dc, oldFont);
    if (picture) DeleteObject(picture);
    DeleteDC(dc);
    DeleteObject(made);
    PrintInt("ok", 0);
    return 1;
  }
  HGDIOBJ oldPicture = SelectObject(dc, picture);
  RECT all = {0, 0, width, height};
  HBRUSH groundBrush = CreateSolidBrush(ground);
  FillRect(dc, &all, groundBrush);
  DeleteObject(groundBrush);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colour);
  RECT place = {0, 0, width, height};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
            DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
  GdiFlush();
  PrintInt("ok", 1);
  PrintFace(dc);
  PrintInt("width", width);
  PrintInt("height", height);
  // The way from the ground to the colour, over the three channels.
  const int from = GetRValue(ground) + GetGValue(ground) + GetBValue(ground);
  const int span = GetRValue(colour) + GetGValue(colour) + GetBValue(colour) - from;
  const auto* pixels = static_cast<const unsigned char*>(bits);
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
      const int gone = span != 0 ? (p[0] + p[1] + p[2] - from) * 255 / span : 0;
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", gone < 0 ? 0 : gone > 255 ? 255 : gone);
      row += hex;
    }
    Print("ink", row.c_str());
  }
  SelectObject(dc, oldPicture);
  SelectObject(dc, oldFont);
  DeleteObject(picture);
  DeleteDC(dc);
  DeleteObject(made);
  return 0;
}

BOOL CALLBACK PrintChild(HWND child, LPARAM data) {
  ChildList* list = reinterpret_cast<ChildList*>(data);
  ++list->count;
  char className[256] = {};
  GetClassNameA(child, className, sizeof className);
  RECT rect = {};
  GetWindowRect(child, &rect);
  // Only check boxes and radio buttons are asked their state.
  char checked[32] = {};
  const LONG buttonType = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
  const bool checkable = buttonType == BS_CHECKBOX || buttonType == BS_AUTOCHECKBOX ||
                         buttonType == BS_RADIOBUTTON || buttonType == BS_3STATE ||
                         buttonType == BS_AUTO3STATE || buttonType == BS_AUTORADIOBUTTON;
  if (lstrcmpiA(className, "Button") == 0 && checkable) {
    DWORD_PTR state = 0;
    SendMessageTimeoutA(child, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
    std::snprintf(checked, sizeof checked, "checked=%lu ",
                  static_cast<unsigned long>(state));
  }
  std::printf("child=0x%08lx parent=0x%08lx class=%s left=%ld top=%ld right=%ld "
              "bottom=%ld visible=%d style=0x%08lx %stitle=%s\n",
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(child)),
              static_cast<unsigned long>(
                  reinterpret_cast<UINT_PTR>(GetAncestor(child, GA_PARENT))),
              className, rect.left, rect.top, rect.right, rect.bottom,
              IsWindowVisible(child) ? 1 : 0,
              static_cast<unsigned long>(GetWindowLongA(child, GWL_STYLE)),
              checked, WindowTextUtf8(child).c_str());
  return TRUE;
}

int Children(const char* title) {
  HWND window = FindOrReport(title);
  if (!window) return 1;
  ChildList list;
  EnumChildWindows(window, PrintChild, reinterpret_cast<LPARAM>(&list));
  PrintInt("count", list.count);
  return 0;
}

BOOL CALLBACK PrintButton(HWND child, LPARAM data) {
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  if (lstrcmpiA(className, "Button") == 0) {
    std::string* buttons = reinterpret_cast<std::string*>(data);
    if (!buttons->empty()) *buttons += ',';
    *buttons += WindowTextUtf8(child);
  }
  return TRUE;
}

int Foreground() {
  HWND window = GetForegroundWindow();
  PrintInt("found", window ? 1 : 0);
  if (!window) return 1;
  PrintHex("hwnd", static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)));
  char className[256] = {};
  GetClassNameA(window, className, sizeof className);
  Print("class", className);
  Print("title", WindowTextUtf8(window).c_str());
  PrintFocus(window);
  return 0;
}

int MessageBoxText(const char* title) {
  long long handle = 0;
  HWND box = nullptr;
  if (std::strncmp(title, "hwnd=", 5) == 0 && ParseNumber(title + 5, &handle)) {
    box = reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle));
    if (!IsWindow(box)) box = nullptr;
  } else {
    box = FindWindowA("#32770", title);
  }
  PrintInt("found", box ? 1 : 0);
  if (!box) return 1;
  // Whether it was shown before anything else is read: then its buttons are
  // the final ones (read afterwards, a box that was being laid out could be
  // reported as shown with buttons it was still removing).
  const bool shown = IsWindowVisible(box) != FALSE;
  Print("caption", WindowTextUtf8(box).c_str());
  HWND text = GetDlgItem(box, 0xFFFF);
  std::string lines;
  for (char c : text ? WindowTextUtf8(text) : std::string()) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines += "\\n";
    } else {
      lines += c;
    }
  }
  Print("text", lines.c_str());
  PrintHex("owner", static_cast<unsigned long>(
                        reinterpret_cast<UINT_PTR>(GetWindow(box, GW_OWNER))));
  std::string buttons;
  EnumChildWindows(box, PrintButton, reinterpret_cast<LPARAM>(&buttons));
  Print("buttons", buttons.c_str());
  // The icon control of the platform's message box (stc1); its handle is
  // another process's, so only whether there is one can be read here.
  HWND icon = GetDlgItem(box, 0x0440);
  PrintHex("icon", icon ? static_cast<unsigned long>(
                              SendMessageW(icon, STM_GETICON, 0, 0))
                        : 0);
  RECT iconRect = {0, 0, 0, 0};
  if (icon) GetWindowRect(icon, &iconRect);
  PrintInt("icon_left", iconRect.left);
  PrintInt("icon_top", iconRect.top);
  PrintInt("icon_right", iconRect.right);
  PrintInt("icon_bottom", iconRect.bottom);
  PrintInt("visible", shown ? 1 : 0);
  PrintInt("foreground", GetForegroundWindow() == box ? 1 : 0);
  return 0;
}

struct TitleCount {
  const char* title;
  int count;
};

BOOL CALLBACK CountTitle(HWND window, LPARAM data) {
  TitleCount* count = reinterpret_cast<TitleCount*>(data);
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  if (std::strcmp(text, count->title) == 0) ++count->count;
  return TRUE;
}

int Count(const char* title) {
  TitleCount count = {title, 0};
  EnumWindows(CountTitle, reinterpret_cast<LPARAM>(&count));
  PrintInt("count", count.count);
  return 0;
}

int Processes() {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 1;
  PROCESSENTRY32 entry;
  std::memset(&entry, 0, sizeof entry);
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more;
       more = Process32Next(snapshot, &entry))
    std::printf("process=%lu %s\n", static_cast<unsigned long>(entry.th32ProcessID),
                entry.szExeFile);
  CloseHandle(snapshot);
  return 0;
}

// This process's token with the Administrators group for deny only, or
// nullptr.
HANDLE TokenWithoutAdministrators() {
  HANDLE own = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(),
                        TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY, &own))
    return nullptr;
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  HANDLE limited = nullptr;
  if (AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID,
                               DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0, 0, &administrators)) {
    SID_AND_ATTRIBUTES denied = {administrators, 0};
    if (!CreateRestrictedToken(own, 0, 1, &denied, 0, nullptr, 0, nullptr, &limited))
      limited = nullptr;
    FreeSid(administrators);
  }
  CloseHandle(own);
  return limited;
}

int Limited(int argc, char** argv) {
  std::string commandLine = std::string("\"") + argv[0] + "\"";
  for (int i = 1; i < argc; ++i) commandLine += std::string(" ") + argv[i];
  HANDLE token = TokenWithoutAdministrators();
  if (!token) {
    PrintInt("token_error", GetLastError());
    return 1;
  }
  std::vector<char> line(commandLine.begin(), commandLine.end());
  line.push_back('\0');
  STARTUPINFOA startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  std::memset(&process, 0, sizeof process);
  if (!CreateProcessAsUserA(token, nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &process)) {
    PrintInt("start_error", GetLastError());
    CloseHandle(token);
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 1;
  GetExitCodeProcess(process.hProcess, &exitCode);
  PrintInt("exit_code", exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  CloseHandle(token);
  return static_cast<int>(exitCode);
}

BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
  int* count = reinterpret_cast<int*>(data);
  MONITORINFO info;
  std::memset(&info, 0, sizeof info);
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return TRUE;
  std::printf("monitor=%d left=%ld top=%ld right=%ld bottom=%ld primary=%d\n",
              *count, info.rcMonitor.left, info.rcMonitor.top,
              info.rcMonitor.right, info.rcMonitor.bottom,
              (info.dwFlags & MONITORINFOF_PRIMARY) ? 1 : 0);
  ++*count;
  return TRUE;
}

int Monitors() {
  int count = 0;
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor,
                      reinterpret_cast<LPARAM>(&count));
  PrintInt("count", count);
  PrintInt("virtual_left", GetSystemMetrics(SM_XVIRTUALSCREEN));
  PrintInt("virtual_top", GetSystemMetrics(SM_YVIRTUALSCREEN));
  PrintInt("virtual_width", GetSystemMetrics(SM_CXVIRTUALSCREEN));
  PrintInt("virtual_height", GetSystemMetrics(SM_CYVIRTUALSCREEN));
  return 0;
}

int Modes() {
  int count = 0;
  DISPLAY_DEVICEA device;
  for (DWORD index = 0;; ++index) {
    std::memset(&device, 0, sizeof device);
    device.cb = sizeof device;
    if (!EnumDisplayDevicesA(nullptr, index, &device, 0)) break;
    if (!(device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP)) continue;
    DEVMODEA mode;
    std::memset(&mode, 0, sizeof mode);
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode))
      continue;
    std::printf("display=%s width=%lu height=%lu bits=%lu x=%ld y=%ld primary=%d\n",
                device.DeviceName, mode.dmPelsWidth, mode.dmPelsHeight,
                mode.dmBitsPerPel, mode.dmPosition.x, mode.dmPosition.y,
                (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) ? 1 : 0);
    ++count;
  }
  PrintInt("count", count);
  return count > 0 ? 0 : 1;
}

int ResetMode() {
  const LONG result = ChangeDisplaySettingsA(nullptr, 0);
  PrintInt("result", result);
  return result == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

struct ProcessWindows {
  DWORD processId = 0;
  int count = 0;
};

BOOL CALLBACK PrintProcessWindow(HWND window, LPARAM data) {
  ProcessWindows* list = reinterpret_cast<ProcessWindows*>(data);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  if (processId != list->processId) return TRUE;
  ++list->count;
  char className[256] = {};
  GetClassNameA(window, className, sizeof className);
  RECT rect = {};
  GetWindowRect(window, &rect);
  std::printf("window=0x%08lx class=%s left=%ld top=%ld right=%ld bottom=%ld "
              "visible=%d style=0x%08lx exstyle=0x%08lx owner=0x%08lx title=%s\n",
              static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(window)),
              className, rect.left, rect.top, rect.right, rect.bottom,
              IsWindowVisible(window) ? 1 : 0,
              static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
              static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)),
              static_cast<unsigned long>(
                  reinterpret_cast<UINT_PTR>(GetWindow(window, GW_OWNER))),
              WindowTextUtf8(window).c_str());
  return TRUE;
}

// EnumWindows goes through the top-level windows from the top of the
// z-order down, so the lines come in that order.
int Windows(long long processId) {
  ProcessWindows list;
  list.processId = static_cast<DWORD>(processId);
  EnumWindows(PrintProcessWindow, reinterpret_cast<LPARAM>(&list));
  PrintInt("count", list.count);
  PrintHex("foreground", static_cast<unsigned long>(
                             reinterpret_cast<UINT_PTR>(GetForegroundWindow())));
  return 0;
}

// --- the test window ---------------------------------------------------------

struct TestWindow {
  COLORREF color = RGB(0x33, 0x66, 0x99);
  int exitCode = 0;
  int result = 0;
  HWND pane = nullptr;
};

TestWindow g_testWindow;

constexpr UINT_PTR kLifetimeTimer = 1;

LRESULT CALLBACK TestWindowProc(HWND window, UINT message, WPARAM wParam,
                                LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      HBRUSH brush = CreateSolidBrush(g_testWindow.color);
      FillRect(dc, &client, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_KEYDOWN:
      std::printf("key=0x%02x\n", static_cast<unsigned>(wParam));
      std::fflush(stdout);
      if (wParam == VK_ESCAPE) {
        g_testWindow.result = g_testWindow.exitCode;
        DestroyWindow(window);
      }
      return 0;
    case WM_LBUTTONDOWN:
      std::printf("click=%d,%d\n", static_cast<int>(static_cast<short>(LOWORD(lParam))),
                  static_cast<int>(static_cast<short>(HIWORD(lParam))));
      std::fflush(stdout);
      return 0;
    case WM_TIMER:
      if (wParam == kLifetimeTimer) {
        Print("timeout", "1");
        std::fflush(stdout);
        g_testWindow.result = 3;
        DestroyWindow(window);
      }
      return 0;
    case WM_APP:
      if (g_testWindow.pane) {
        DestroyWindow(g_testWindow.pane);
        g_testWindow.pane = nullptr;
        Print("pane_destroyed", "1");
        std::fflush(stdout);
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

LRESULT CALLBACK PaneProc(HWND window, UINT message, WPARAM wParam,
                          LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT client;
    GetClientRect(window, &client);
    HBRUSH brush = CreateSolidBrush(RGB(0x40, 0x40, 0x40));
    FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
    DeleteObject(brush);
    return 1;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int Window(const char* title, int argc, char** argv) {
  int x = 100, y = 100, width = 400, height = 300;
  int paneWidth = 0, paneHeight = 0;
  long long seconds = 60;
  bool hideCursor = false;
  for (int i = 0; i < argc; ++i) {
    const std::string option = argv[i];
    long long a = 0, b = 0;
    if (option == "--color" && i + 1 < argc) {
      const unsigned long rgb = std::strtoul(argv[++i], nullptr, 16);
      g_testWindow.color = RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    } else if ((option == "--size" || option == "--pos") && i + 2 < argc &&
               ParseNumber(argv[i + 1], &a) && ParseNumber(argv[i + 2], &b)) {
      i += 2;
      if (option == "--size") {
        width = static_cast<int>(a);
        height = static_cast<int>(b);
      } else {
        x = static_cast<int>(a);
        y = static_cast<int>(b);
      }
    } else if (option == "--pane" && i + 2 < argc &&
               ParseNumber(argv[i + 1], &a) && ParseNumber(argv[i + 2], &b)) {
      i += 2;
      paneWidth = static_cast<int>(a);
      paneHeight = static_cast<int>(b);
    } else if (option == "--hide-cursor") {
      hideCursor = true;
    } else if (option == "--exit-code" && i + 1 < argc &&
               ParseNumber(argv[i + 1], &a)) {
      g_testWindow.exitCode = static_cast<int>(a);
      ++i;
    } else if (option == "--seconds" && i + 1 < argc &&
               ParseNumber(argv[i + 1], &seconds)) {
      ++i;
    } else {
      return Usage();
    }
  }

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass;
  std::memset(&windowClass, 0, sizeof windowClass);
  windowClass.lpfnWndProc = TestWindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = "ProbeWindow";
  if (!RegisterClassA(&windowClass)) return 1;

  HWND window = CreateWindowExA(0, "ProbeWindow", title,
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, width,
                                height, nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  if (paneWidth > 0 && paneHeight > 0) {
    WNDCLASSA paneClass;
    std::memset(&paneClass, 0, sizeof paneClass);
    paneClass.lpfnWndProc = PaneProc;
    paneClass.hInstance = instance;
    paneClass.lpszClassName = "ProbePane";
    if (!RegisterClassA(&paneClass)) return 1;
    g_testWindow.pane = CreateWindowExA(
        0, "ProbePane", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10,
        paneWidth, paneHeight, window, nullptr, instance, nullptr);
    if (!g_testWindow.pane) return 1;
    PrintHex("pane", static_cast<unsigned long>(
                         reinterpret_cast<UINT_PTR>(g_testWindow.pane)));
  }
  SetForegroundWindow(window);
  SetFocus(window);
  if (hideCursor) ShowCursor(FALSE);
  SetTimer(window, kLifetimeTimer, static_cast<UINT>(seconds * 1000), nullptr);
  Print("ready", "1");
  std::fflush(stdout);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return g_testWindow.result;
}

}  // namespace

int main(int argc, char** argv) {
  // Plain \n line ends, as the shell scripts that read the output expect.
  _setmode(_fileno(stdout), _O_BINARY);
  BecomeAwareOfTheScaling();
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  int status = 2;
  if (command == "find" && argc == 3) {
    status = Find(argv[2]);
  } else if ((command == "send" && (argc == 6 || argc == 7)) ||
             (command == "post" && argc == 6)) {
    MessageArgs args;
    long long timeoutMs = 2000;
    if (!ParseMessage(argv + 3, &args) ||
        (argc == 7 && !ParseNumber(argv[6], &timeoutMs)))
      return Usage();
    status = command == "send" ? Send(argv[2], args, static_cast<UINT>(timeoutMs))
                               : Post(argv[2], args);
  } else if (command == "cursor" && argc == 2) {
    status = Cursor();
  } else if (command == "screen" && argc == 2) {
    status = Screen();
  } else if (command == "foreground" && argc == 2) {
    status = Foreground();
  } else if (command == "codepage" && argc == 2) {
    PrintInt("acp", GetACP());
    PrintHex4("ui_language", GetUserDefaultUILanguage());
    status = 0;
  } else if (command == "window-text" && argc == 3) {
    status = WindowText(argv[2]);
  } else if ((command == "text-extent" && (argc == 7 || argc == 8)) ||
             (command == "text-ink" && (argc == 7 || argc == 9))) {
    const std::vector<std::wstring> words = WideArguments();
    TextFont font;
    if (words.size() != static_cast<size_t>(argc) || !ParseTextFont(words, argv, &font))
      return Usage();
    if (command == "text-extent") {
      status = TextExtent(font, words[6], argc == 8 ? argv[7] : nullptr);
    } else {
      COLORREF colour = RGB(0, 0, 0), ground = RGB(255, 255, 255);
      if (argc == 9 && (!ParseColour(argv[7], &colour) || !ParseColour(argv[8], &ground)))
        return Usage();
      status = TextInk(font, words[6], colour, ground);
    }
  } else if (command == "wave" && argc == 2) {
    status = Wave();
  } else if (command == "tone" && argc == 3) {
    long long milliseconds = 0;
    if (!ParseNumber(argv[2], &milliseconds) || milliseconds <= 0) return Usage();
    status = Tone(milliseconds);
  } else if (command == "children" && argc == 3) {
    status = Children(argv[2]);
  } else if (command == "msgbox" && argc == 3) {
    status = MessageBoxText(argv[2]);
  } else if (command == "processes" && argc == 2) {
    status = Processes();
  } else if (command == "count" && argc == 3) {
    status = Count(argv[2]);
  } else if (command == "monitors" && argc == 2) {
    status = Monitors();
  } else if (command == "modes" && argc == 2) {
    status = Modes();
  } else if (command == "reset-mode" && argc == 2) {
    status = ResetMode();
  } else if (command == "dpi" && argc == 3) {
    status = Dpi(argv[2]);
  } else if (command == "windows" && argc == 3) {
    long long processId = 0;
    if (!ParseNumber(argv[2], &processId)) return Usage();
    status = Windows(processId);
  } else if (command == "fit" && argc == 3) {
    HWND window = FindOrReport(argv[2]);
    status = window ? FitCommand(window) : 1;
  } else if (command == "hold" && argc == 4) {
    long long seconds = 0;
    if (!ParseNumber(argv[3], &seconds) || seconds <= 0) return Usage();
    status = Hold(argv[2], seconds);
  } else if (command == "limited" && argc >= 3) {
    status = Limited(argc - 2, argv + 2);
  } else if (command == "window" && argc >= 3) {
    status = Window(argv[2], argc - 3, argv + 3);
  } else {
    return Usage();
  }
  std::fflush(stdout);
  return status;
}
