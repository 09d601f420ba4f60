/*
 * Wraps one window per object and turns its messages into std::function events. Messages enter at
 * WindowProc, which finds the object through the window's user data and passes them to Dispatch;
 * drawing lives in a memory bitmap that PaintClient copies out. The unload paths meet in
 * RaiseUnload, which lowers the shared count once per load, and the message loop ends on that
 * count or on the modal form's own state. Handlers run inside these calls and may unload the form,
 * so window_ and destroying_ are tested again after several of them.
 */
#include "runtime/win32_form.h"

#include <windowsx.h>

#include <algorithm>

#include "runtime/twips.h"
#include "runtime/win32_screen_dpi.h"

namespace {

constexpr char kFormClass[] = "VelmoraForm";

// Raised in Load and lowered in RaiseUnload, with no lock, so forms are expected to load and
// unload on one thread.
int g_loadedForms = 0;

// The window class of every form, registered on first use for the life of
// the process. No background brush: WM_PAINT covers the client area from
// the backing image.
bool RegisterFormClass(WNDPROC procedure) {
  // The lambda runs once; later calls get the first result, a failure included, and their
  // procedure argument is ignored.
  static const bool registered = [procedure] {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kFormClass;
    return RegisterClassA(&windowClass) != 0;
  }();
  return registered;
}

void FillWithColor(HDC dc, const RECT& rect, COLORREF color) {
  const COLORREF old = SetBkColor(dc, color);
  // With ETO_OPAQUE and no text, this fills the rectangle in the background colour, so there is no
  // brush to create or free.
  ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
  SetBkColor(dc, old);
}

// Wakes the message loops, so that they see a form has gone even when the
// window went inside GetMessage (a parent in another thread destroyed it).
void WakeMessageLoops() {
  // WM_NULL does nothing when dispatched, but it makes GetMessage return, and the loop then tests
  // its condition again.
  PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

int ShiftOf(WPARAM wParam) {
  int shift = 0;
  if (wParam & MK_SHIFT) shift |= kShift;
  if (wParam & MK_CONTROL) shift |= kCtrl;
  // A mouse message's wParam has no Alt bit, so the key state is asked; a negative value means the
  // key is down.
  if (GetKeyState(VK_MENU) < 0) shift |= kAlt;
  return shift;
}

}  // namespace

Form::Form(FormOptions options) : options_(std::move(options)) {}

Form::~Form() {
  if (window_) {
    // No query and no events: the object is going, and so is its window.
    OnMessage = nullptr;
    OnQueryUnload = nullptr;
    OnUnload = nullptr;
    OnResize = nullptr;
    OnPaint = nullptr;
    destroying_ = true;
    // DestroyWindow sends WM_DESTROY to this object before it returns, so the handlers must be
    // empty by now. RaiseUnload still runs there and takes a loaded form off the count.
    DestroyWindow(window_);
  }
  ReleaseBacking();
}

bool Form::Create() {
  if (window_) return true;
  if (!RegisterFormClass(&Form::WindowProc)) return false;

  DWORD style = WS_CLIPCHILDREN;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  switch (options_.kind) {
    case FormKind::kHiddenTopLevel:
      style |= WS_POPUP;
      exStyle |= WS_EX_TOOLWINDOW;
      break;
    case FormKind::kChild:
      style |= WS_CHILD | WS_CLIPSIBLINGS;
      parent = options_.parent;
      break;
    case FormKind::kDialog:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
      if (options_.showInTaskbar) exStyle |= WS_EX_APPWINDOW;
      break;
  }
  // The object travels as the creation parameter, and WindowProc stores the handle in window_ at
  // WM_NCCREATE. That is why the result is only tested here and window_ is already usable below.
  if (!CreateWindowExA(exStyle, kFormClass, options_.caption.c_str(), style, 0,
                       0, 0, 0, parent, nullptr, GetModuleHandleA(nullptr),
                       this))
    return false;
  if (options_.kind == FormKind::kDialog) {
    if (options_.icons.bigIcon)
      SendMessageA(window_, WM_SETICON, ICON_BIG,
                   reinterpret_cast<LPARAM>(options_.icons.bigIcon));
    if (options_.icons.smallIcon)
      SendMessageA(window_, WM_SETICON, ICON_SMALL,
                   reinterpret_cast<LPARAM>(options_.icons.smallIcon));
  }
  // The window starts with no size; this gives BackingDC() a bitmap to draw on before the first
  // Move.
  GrowBacking(1, 1);
  return true;
}

bool Form::Load() {
  if (loaded_) return true;
  if (!Create()) return false;
  // Flag and count are set before the event, so a handler that calls Load again returns at once,
  // and one that calls Unload takes the full unload path.
  loaded_ = true;
  ++g_loadedForms;
  if (OnLoad) OnLoad();
  return true;
}

void Form::Show() {
  if (window_) ShowWindow(window_, SW_SHOW);
}

void Form::ShowModal() {
  if (!Load()) return;
  Show();
  if (window_) SetForegroundWindow(window_);
  // If the Load event already unloaded the form, Load still returned true, but the loop's
  // condition is false at the start and this returns at once.
  RunFormsMessageLoop(this);
}

void Form::Hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

void Form::Unload() { TryUnload(UnloadReason::kByCode); }

bool Form::TryUnload(UnloadReason reason) {
  // With no window, or with its destruction under way, there is nothing left to cancel. This also
  // stops an Unload called from inside the Unload event from starting a second round.
  if (!window_ || destroying_) return true;
  if (loaded_ && OnQueryUnload && OnQueryUnload(reason)) return false;
  // The handler may have unloaded the form itself.
  if (!window_ || destroying_) return true;
  UnloadAndDestroy();
  return true;
}

void Form::UnloadAndDestroy() {
  // Set before the event to block nested unloads; WM_NCDESTROY clears it again, so the form can be
  // created anew.
  destroying_ = true;
  // The Unload event sees the window as it was, still on screen.
  RaiseUnload();
  if (window_) DestroyWindow(window_);
}

void Form::RaiseUnload() {
  if (!loaded_) return;
  // Cleared before the handler runs, so the later call from WM_DESTROY returns at the first line
  // and the count drops once. Inside the Unload event LoadedFormCount() no longer includes this
  // form.
  loaded_ = false;
  --g_loadedForms;
  if (OnUnload) OnUnload();
}

void Form::WindowGone() {
  // Only a window destroyed from outside is still loaded here.
  RaiseUnload();
  WakeMessageLoops();
}

void Form::PaintClient(HDC dc) {
  if (backing_.dc)
    BitBlt(dc, 0, 0, backing_.size.cx, backing_.size.cy, backing_.dc, 0, 0,
           SRCCOPY);
  if (OnPaint) OnPaint(dc);
}

void Form::Move(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
  const ScreenDpi dpi = ScreenDotsPerInch();
  MovePixels(TwipsToScreenPosition(leftTwips, dpi.x), TwipsToScreenPosition(topTwips, dpi.y),
             TwipsToPixels(widthTwips, dpi.x), TwipsToPixels(heightTwips, dpi.y));
}

void Form::MovePixels(int left, int top, int width, int height) {
  // A changed size sends WM_SIZE from within SetWindowPos, so the backing image has been grown and
  // OnResize has run when this returns.
  if (window_)
    SetWindowPos(window_, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE Form::ClientSize() const {
  RECT client = {};
  if (window_) GetClientRect(window_, &client);
  return SIZE{client.right - client.left, client.bottom - client.top};
}

SIZE Form::OuterTwipsForClient(int clientWidthTwips, int clientHeightTwips) const {
  const ScreenDpi dpi = ScreenDotsPerInch();
  RECT outer = {0, 0, TwipsToPixels(clientWidthTwips, dpi.x),
                TwipsToPixels(clientHeightTwips, dpi.y)};
  if (window_) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongA(window_, GWL_EXSTYLE));
    // The rectangle grows outward from the client area, so left and top turn negative. With
    // 3-pixel borders and a 25-pixel caption, a 200 by 100 client becomes (-3, -28, 203, 103),
    // hence 206 by 131 from the differences.
    AdjustWindowRectEx(&outer, style, FALSE, exStyle);
  }
  return SIZE{PixelsToTwips(outer.right - outer.left, dpi.x),
              PixelsToTwips(outer.bottom - outer.top, dpi.y)};
}

void Form::SetTabOrder(std::vector<TabStop> stops) {
  tabStops_ = std::move(stops);
  // The remembered window belonged to the old order; the next activation starts from the first
  // stop.
  savedFocus_ = nullptr;
}

int Form::StopHolding(HWND window) const {
  if (!window) return -1;
  for (std::size_t i = 0; i < tabStops_.size(); ++i) {
    HWND stop = tabStops_[i].window;
    if (stop && (stop == window || IsChild(stop, window)))
      return static_cast<int>(i);
  }
  return -1;
}

bool Form::StopCanFocus(int index) const {
  const TabStop& stop = tabStops_[static_cast<std::size_t>(index)];
  // A window that is gone is not visible either.
  if (!stop.window || !IsWindowVisible(stop.window)) return false;
  // canFocus replaces the enabled test rather than adding to it; visibility is required either
  // way.
  return stop.canFocus ? stop.canFocus() : IsWindowEnabled(stop.window) != FALSE;
}

void Form::MoveFocus(bool backward) {
  FocusStopAfter(StopHolding(GetFocus()), backward);
}

bool Form::FocusStopAfter(int current, bool backward) {
  const int count = static_cast<int>(tabStops_.size());
  for (int step = 1; step <= count; ++step) {
    // Adding count - step instead of subtracting step keeps the operand of % from going negative.
    // With 4 stops and current 1, forward tries 2, 3, 0, 1 and backward 0, 3, 2, 1. The current
    // stop comes last, so it keeps the focus when no other can take it.
    const int index = current < 0
                          ? (backward ? count - step : step - 1)
                          : (current + (backward ? count - step : step)) % count;
    if (StopCanFocus(index)) {
      SetFocus(tabStops_[static_cast<std::size_t>(index)].window);
      return true;
    }
  }
  return false;
}

void Form::RestoreFocus() {
  // A remembered window that is gone is held by no stop (IsChild is false),
  // unless it was the stop itself, which StopCanFocus then finds not visible.
  const int saved = StopHolding(savedFocus_);
  if (saved >= 0 && StopCanFocus(saved)) {
    // Focuses the remembered window itself, which may lie inside the stop, not the stop's own
    // window.
    SetFocus(savedFocus_);
    return;
  }
  savedFocus_ = nullptr;
  if (!FocusStopAfter(-1, false)) SetFocus(window_);
}

void Form::SetBackColor(COLORREF color) {
  options_.backColor = color;
  Cls();
}

void Form::Cls() {
  // Before Create there is no image; a colour set by then is used when GrowBacking makes one.
  if (!backing_.dc) return;
  const RECT all = {0, 0, backing_.size.cx, backing_.size.cy};
  FillWithColor(backing_.dc, all, options_.backColor);
  if (window_) InvalidateRect(window_, nullptr, FALSE);
}

void Form::Refresh() {
  if (!window_) return;
  InvalidateRect(window_, nullptr, FALSE);
  // Sends WM_PAINT directly instead of waiting for the message loop, so the picture is on screen
  // even if the caller stays busy.
  UpdateWindow(window_);
}

void Form::SetCaption(const std::string& caption) {
  options_.caption = caption;
  if (window_) SetWindowTextA(window_, caption.c_str());
}

void Form::SetTimerHandler(UINT_PTR id, std::function<void()> handler) {
  // Keeps one entry per id, since WM_TIMER stops at the first match. The system timer itself is
  // neither started nor stopped here.
  ClearTimerHandler(id);
  timers_.emplace_back(id, std::move(handler));
}

void Form::ClearTimerHandler(UINT_PTR id) {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [id](const auto& entry) { return entry.first == id; }),
                timers_.end());
}

void Form::GrowBacking(int width, int height) {
  // The image never shrinks: a 300 by 200 image asked for 250 by 260 becomes 300 by 260.
  // Minimising, which reports 0 by 0, therefore loses no drawing.
  width = std::max<int>(width, backing_.size.cx);
  height = std::max<int>(height, backing_.size.cy);
  if (backing_.dc && width == backing_.size.cx && height == backing_.size.cy)
    return;
  HDC screen = GetDC(nullptr);
  if (!screen) return;
  HDC dc = CreateCompatibleDC(screen);
  // Made compatible with the screen, not with the new memory DC, whose initial bitmap is
  // monochrome.
  HBITMAP bitmap = dc ? CreateCompatibleBitmap(screen, width, height) : nullptr;
  ReleaseDC(nullptr, screen);
  // On failure the old image stays in use at its old size.
  if (!bitmap) {
    if (dc) DeleteDC(dc);
    return;
  }
  HGDIOBJ previous = SelectObject(dc, bitmap);
  const RECT all = {0, 0, width, height};
  FillWithColor(dc, all, options_.backColor);
  if (backing_.dc)
    BitBlt(dc, 0, 0, backing_.size.cx, backing_.size.cy, backing_.dc, 0, 0,
           SRCCOPY);
  // The old image goes only after its pixels are copied. The DC handle changes here, so callers
  // must ask BackingDC() again after a resize.
  ReleaseBacking();
  backing_.dc = dc;
  backing_.bitmap = bitmap;
  backing_.previous = previous;
  backing_.size = SIZE{width, height};
}

void Form::ReleaseBacking() {
  if (!backing_.dc) return;
  // A bitmap cannot be deleted while it is selected into a DC, so the earlier one is put back
  // first.
  SelectObject(backing_.dc, backing_.previous);
  DeleteObject(backing_.bitmap);
  DeleteDC(backing_.dc);
  backing_ = Backing();
}

void Form::Mouse(const std::function<void(const FormMouse&)>& handler,
                 int button, WPARAM wParam, LPARAM lParam) {
  if (!handler) return;
  // The macros keep the sign, which matters while the mouse is captured: left of the client area a
  // low word of 0xFFFB is -5, not 65531.
  handler(FormMouse{button, ShiftOf(wParam), GET_X_LPARAM(lParam),
                    GET_Y_LPARAM(lParam)});
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam,
                                  LPARAM lParam) {
  Form* form = nullptr;
  if (message == WM_NCCREATE) {
    form = static_cast<Form*>(
        reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  } else {
    form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }
  // Messages that arrive before WM_NCCREATE, or after the link is cut at WM_NCDESTROY, have no
  // form and get default handling.
  if (!form) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    form->window_ = nullptr;
    form->destroying_ = false;
    form->buttonsDown_ = 0;
    form->ReleaseBacking();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return form->Dispatch(message, wParam, lParam);
}

LRESULT Form::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // Kept in a local because a handler may destroy the window and so clear window_, while EndPaint
  // and the default procedure still need the handle.
  HWND window = window_;
  LRESULT result = 0;
  // A handler that returns true replaces everything below, including the image growth at WM_SIZE
  // and the unload at WM_DESTROY.
  if (OnMessage && OnMessage(message, wParam, lParam, &result)) return result;

  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc) PaintClient(dc);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_SIZE:
      // The image grows before the event, so OnResize can draw at the new size.
      GrowBacking(LOWORD(lParam), HIWORD(lParam));
      if (OnResize) OnResize();
      return 0;
    case WM_CLOSE:
      TryUnload(UnloadReason::kClosed);
      // Passing WM_CLOSE to the default procedure would destroy the window even when the handler
      // cancelled.
      return 0;
    case WM_QUERYENDSESSION:
      sessionQueried_ = true;
      if (loaded_ && OnQueryUnload && OnQueryUnload(UnloadReason::kSessionEnding)) {
        sessionQueried_ = false;
        return FALSE;
      }
      return TRUE;
    case WM_ENDSESSION:
      // A zero wParam means the session goes on after all, so only the query flag is reset.
      if (wParam && loaded_) {
        // The session ends without asking when the query came from
        // elsewhere; the form still hears the query first.
        if (!sessionQueried_ && OnQueryUnload) OnQueryUnload(UnloadReason::kSessionEnding);
        if (window_ && !destroying_) UnloadAndDestroy();
      }
      sessionQueried_ = false;
      return 0;
    case WM_DESTROY:
      WindowGone();
      return 0;
    case WM_PRINTCLIENT: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (dc) PaintClient(dc);
      return 0;
    }
    case WM_ACTIVATE:
      if (tabStops_.empty()) break;
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        // A focus outside the stops leaves the earlier remembered window in place.
        if (StopHolding(focus) >= 0) savedFocus_ = focus;
      } else if (!HIWORD(wParam)) {
        RestoreFocus();
      }
      // The default procedure would put the focus on the form's own window, undoing RestoreFocus.
      return 0;
    case WM_TIMER:
      for (const auto& timer : timers_) {
        if (timer.first == wParam) {
          // Copy: the handler may change the table.
          const std::function<void()> tick = timer.second;
          if (tick) tick();
          // Leaves the loop at once, because the handler may have changed timers_ and invalidated
          // the iteration.
          return 0;
        }
      }
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
      const int button = message == WM_LBUTTONDOWN   ? kLeftButton
                         : message == WM_RBUTTONDOWN ? kRightButton
                                                     : kMiddleButton;
      if (buttonsDown_ == 0) SetCapture(window);
      buttonsDown_ |= button;
      Mouse(OnMouseDown, button, wParam, lParam);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const int button = message == WM_LBUTTONUP   ? kLeftButton
                         : message == WM_RBUTTONUP ? kRightButton
                                                   : kMiddleButton;
      buttonsDown_ &= ~button;
      // With left down, right down, left up, the mask still holds the right button and the capture
      // stays; only the right button's release ends it.
      if (buttonsDown_ == 0 && GetCapture() == window) ReleaseCapture();
      Mouse(OnMouseUp, button, wParam, lParam);
      return 0;
    }
    case WM_MOUSEMOVE:
      Mouse(OnMouseMove, MouseButtonsHeld(wParam), wParam, lParam);
      return 0;
    case WM_CAPTURECHANGED:
      // When another window takes the capture, the button releases may not arrive here. A stale
      // mask would keep the next press from capturing the mouse.
      if (reinterpret_cast<HWND>(lParam) != window) buttonsDown_ = 0;
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

int MouseButtonsHeld(WPARAM wParam) {
  int buttons = 0;
  if (wParam & MK_LBUTTON) buttons |= kLeftButton;
  if (wParam & MK_RBUTTON) buttons |= kRightButton;
  if (wParam & MK_MBUTTON) buttons |= kMiddleButton;
  return buttons;
}

int LoadedFormCount() { return g_loadedForms; }

void RunFormsMessageLoop(const Form* modal) {
  MSG message;
  // The modal form is read again after each message, so the object must outlive this call.
  while (modal ? modal->Loaded() && modal->Handle() : g_loadedForms > 0) {
    const BOOL got = GetMessageA(&message, nullptr, 0, 0);
    // A modal loop leaves the quit request to the loop around it.
    if (got == 0 && modal) PostQuitMessage(static_cast<int>(message.wParam));
    if (got <= 0) break;
    if (PreTranslateFormMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

bool PreTranslateFormMessage(const MSG& message) {
  // Tab reaches a control as WM_KEYDOWN, or as WM_SYSKEYDOWN to the active
  // window when nothing has the focus; with Alt held it is the system's.
  const bool tab =
      message.wParam == VK_TAB &&
      (message.message == WM_KEYDOWN ||
       (message.message == WM_SYSKEYDOWN && !(message.lParam & (1L << 29))));
  if (!tab || !message.hwnd) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  char className[32] = {0};
  // The class is checked before the user data is read, because in a window of another class that
  // value need not be a Form pointer.
  if (!root || !GetClassNameA(root, className, sizeof className) ||
      lstrcmpA(className, kFormClass) != 0)
    return false;
  Form* form = reinterpret_cast<Form*>(GetWindowLongPtrA(root, GWLP_USERDATA));
  if (!form || !form->HasTabOrder()) return false;
  form->MoveFocus(GetKeyState(VK_SHIFT) < 0);
  // Tab is consumed even when no stop could take the focus.
  return true;
}
