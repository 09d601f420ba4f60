// window_probe_fit.dll: the hook that window_probe's "fit" command puts on
// the thread of a window (see fit_report.h). Windows loads it into the
// program that owns the window; on the probe's message it measures every
// visible control of the window, at every level, and writes one line each
// into the probe's shared memory:
//
//   control=HWND class=C kind=K width=W height=H room=R extent=E needed=N
//     fits=0|1 font=FACE,HEIGHT title=TEXT
//
// width and height: the control's client area; room: the width its text may
// take (the client width less the margins the control draws within: a push
// button's frame, a check box's box, a group box's indent); extent: the
// width the text takes in the control's font (DrawTextW with DT_CALCRECT,
// on the control's DC with its WM_GETFONT font, & marks as the control
// shows them); needed: the height it takes (wrapped at room where the
// control wraps); fits: extent <= room and needed <= the height the
// control has for it. kind is label (a static control's text), button,
// check (check box or radio button), group, tree-item (one line each item
// of a tree view, its text's rectangle as the tree lays it out: its right
// edge within the client width), or other (a picture, an edit field, a
// list: reported, not measured: fits=1). Line breaks in a title are written
// as the two characters \n.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "fit_report.h"

namespace {

std::string Utf8(const std::wstring& text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (size > 0)
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &utf8[0], size,
                        nullptr, nullptr);
  std::string escaped;
  for (char c : utf8) {
    if (c == '\r') continue;
    if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::wstring WindowText(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, &text[0], length + 1)));
  return text;
}

// Pixels at the control's dpi of a length given at 96 dpi.
int Scaled(int pixels, int dpi) { return MulDiv(pixels, dpi, 96); }

struct Measure {
  const char* kind = "other";
  bool measured = false;
  bool wraps = false;
  UINT flags = 0;
  int marginX = 0;  // on each side, at 96 dpi
  int marginY = 0;
  int lead = 0;     // on the left only (a check box's box), at 96 dpi
};

// How a control draws its text, from its class and style.
Measure MeasureFor(const wchar_t* className, LONG style) {
  Measure m;
  if (_wcsicmp(className, L"Static") == 0) {
    const LONG type = style & SS_TYPEMASK;
    if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == SS_SIMPLE ||
        type == SS_LEFTNOWORDWRAP) {
      m.kind = "label";
      // A text cut with an ellipsis on purpose is not measured.
      m.measured = (style & SS_ELLIPSISMASK) == 0;
      m.wraps = type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP;
      if (style & SS_NOPREFIX) m.flags |= DT_NOPREFIX;
    }
  } else if (_wcsicmp(className, L"Button") == 0) {
    const LONG type = style & BS_TYPEMASK;
    m.measured = true;
    m.wraps = (style & BS_MULTILINE) != 0;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
      // The frame (two pixels) and the focus rectangle's gap inside it.
      m.kind = "button";
      m.marginX = 3;
      m.marginY = 3;
    } else if (type == BS_GROUPBOX) {
      // The caption sits on the frame, indented past its corner.
      m.kind = "group";
      m.marginX = 8;
    } else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
               type == BS_3STATE || type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON) {
      // The box (13 pixels) and the gap before the text.
      m.kind = "check";
      m.lead = 17;
    } else {
      m.measured = false;
    }
  }
  return m;
}

struct Writer {
  FitReport* report;
  void Line(const std::string& line) {
    if (report->size + line.size() + 1 > sizeof report->text) return;
    std::memcpy(report->text + report->size, line.data(), line.size());
    report->size += static_cast<DWORD>(line.size());
    report->text[report->size++] = '\n';
  }
};

std::string FontName(HDC dc) {
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics = {};
  GetTextMetricsW(dc, &metrics);
  return Utf8(face) + "," + std::to_string(metrics.tmHeight);
}

void TreeItems(HWND tree, HDC dc, Writer& out, int width, const std::string& font) {
  HTREEITEM item = TreeView_GetRoot(tree);
  while (item) {
    // TVM_GETITEMRECT takes the item in the rectangle's place.
    RECT rect = {};
    std::memcpy(&rect, &item, sizeof item);
    wchar_t text[512] = {};
    TVITEMW info = {};
    info.mask = TVIF_TEXT;
    info.hItem = item;
    info.pszText = text;
    info.cchTextMax = 512;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&info));
    if (SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect))) {
      RECT calc = {0, 0, 0, 0};
      DrawTextW(dc, text, -1, &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
      char line[256];
      std::snprintf(line, sizeof line,
                    "control=0x%08lx class=SysTreeView32 kind=tree-item width=%d height=%ld "
                    "room=%d extent=%ld needed=%ld fits=%d font=",
                    static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(tree)), width,
                    rect.bottom - rect.top, width - static_cast<int>(rect.left),
                    calc.right, calc.bottom,
                    rect.right <= width && rect.left + calc.right <= width ? 1 : 0);
      out.Line(line + font + " title=" + Utf8(text));
    }
    HTREEITEM next = TreeView_GetChild(tree, item);
    if (!next) next = TreeView_GetNextSibling(tree, item);
    while (!next && item) {
      item = TreeView_GetParent(tree, item);
      if (item) next = TreeView_GetNextSibling(tree, item);
    }
    item = next;
  }
}

BOOL CALLBACK MeasureChild(HWND child, LPARAM data) {
  Writer& out = *reinterpret_cast<Writer*>(data);
  if (!IsWindowVisible(child)) return TRUE;
  wchar_t className[64] = {};
  GetClassNameW(child, className, 64);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  RECT client = {};
  GetClientRect(child, &client);
  const std::wstring text = WindowText(child);
  HDC dc = GetDC(child);
  if (!dc) return TRUE;
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0));
  HGDIOBJ previous = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
  const std::string fontName = FontName(dc);
  if (_wcsicmp(className, WC_TREEVIEWW) == 0) {
    TreeItems(child, dc, out, client.right, fontName);
  } else {
    const Measure m = MeasureFor(className, style);
    const int room = client.right - Scaled(2 * m.marginX + m.lead, dpi);
    const int roomHeight = client.bottom - Scaled(2 * m.marginY, dpi);
    RECT calc = {0, 0, 0, 0};
    bool fits = true;
    if (m.measured && !text.empty()) {
      calc.right = m.wraps ? room : 0;
      DrawTextW(dc, text.c_str(), -1, &calc,
                DT_CALCRECT | DT_EXPANDTABS | m.flags | (m.wraps ? DT_WORDBREAK : DT_SINGLELINE));
      fits = calc.right <= room && calc.bottom <= roomHeight;
    }
    char line[256];
    std::snprintf(line, sizeof line,
                  "control=0x%08lx class=%s kind=%s width=%ld height=%ld room=%d extent=%ld "
                  "needed=%ld fits=%d font=",
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(child)),
                  Utf8(className).c_str(), m.measured ? m.kind : "other", client.right,
                  client.bottom, room, calc.right, calc.bottom, fits ? 1 : 0);
    out.Line(line + fontName + " title=" + Utf8(text));
  }
  SelectObject(dc, previous);
  ReleaseDC(child, dc);
  return TRUE;
}

void Report(HWND window, DWORD probeProcess) {
  wchar_t name[64];
  swprintf(name, 64, kFitMappingFormat, static_cast<unsigned long>(probeProcess));
  HANDLE mapping = OpenFileMappingW(FILE_MAP_WRITE, FALSE, name);
  if (!mapping) return;
  auto* report = static_cast<FitReport*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
  if (report) {
    Writer out{report};
    report->size = 0;
    EnumChildWindows(window, MeasureChild, reinterpret_cast<LPARAM>(&out));
    InterlockedExchange(&report->done, 1);
    UnmapViewOfFile(report);
  }
  CloseHandle(mapping);
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK FitHook(int code, WPARAM wParam,
                                                          LPARAM lParam) {
  static const UINT message = RegisterWindowMessageW(kFitMessageName);
  if (code == HC_ACTION) {
    const CWPSTRUCT* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (call->message == message) Report(call->hwnd, static_cast<DWORD>(call->wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
