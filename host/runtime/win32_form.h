// Form: the least form runtime the host's forms are built on. One Form is
// one window with a caption, of one of three kinds:
//
//   kHiddenTopLevel  a borderless popup, not in the task bar; found by
//                    FindWindowA by its caption although hidden (run form,
//                    preview form before it is re-parented)
//   kChild           a borderless child window of a given parent
//   kDialog          a top-level window with a caption, a fixed single border,
//                    a system menu and no minimise or maximise box, shown
//                    modally by ShowModal (settings dialog)
//
// Life of a form:
//   Create()   makes the window (hidden) and its backing image; no event.
//              Child windows and timers of the form are made between Create
//              and Load, as the runtime makes a form's controls before its
//              load event.
//   Load()     Create() if not done yet, then raises Load. From here the form
//              counts as loaded (LoadedFormCount).
//   Show()     shows the window (not modal); ShowModal() shows it and runs a
//              nested message loop until the form has been unloaded.
//   Unload()   raises QueryUnload (kByCode), and unless the handler cancels,
//              raises Unload while the window is still on screen, then
//              destroys the window. A close request (WM_CLOSE: kClosed) and
//              the end of the Windows session (WM_QUERYENDSESSION /
//              WM_ENDSESSION: kSessionEnding) go the same way. A window
//              destroyed from outside (its parent went) raises Unload only,
//              from its WM_DESTROY. After Unload the form is no longer loaded
//              and may be loaded again.
//
// Geometry: Move() takes the outer rectangle in twips (1/1440 inch), turned
// into pixels at the screen's dots per inch (win32_screen_dpi.h) by the rule
// of twips.h; MovePixels() takes pixels, for sizes that do not fit 16-bit
// twips. For a child the position is relative to the parent's client area.
// OuterTwipsForClient() gives the outer size that holds a client area of a
// given size with the window's own frame and caption (AdjustWindowRectEx).
//
// Drawing: every form has a persistent backing image, a memory bitmap of
// the client size filled with BackColor. Draw into BackingDC() and call
// Refresh(); WM_PAINT copies the image to the screen, so the drawing
// survives being covered. After the copy the Paint event gets the window's
// paint DC, for windowless controls that draw on top of the image. A client
// area that grows keeps the old image and fills the new part with BackColor.
// WM_PRINTCLIENT is answered the same way into the DC it brings (the image,
// then the Paint event), so a transparent child control can show the form
// behind it.
//
// Keyboard focus: SetTabOrder() gives a top-level form the windows Tab and
// Shift+Tab go round, in order (controls at any depth, for example on a
// child form). A stop that is hidden, or whose canFocus says no (without
// one: a disabled window), is skipped; a focus inside a stop (the edit field
// of a combo box) counts as on the stop. When the form is deactivated it
// remembers where the focus was, and when it is activated (the first time:
// when shown) the focus goes back there, or to the first stop that can take
// it. Only Tab moves the focus: the runtime turns no other key into a
// command (Enter and Escape do nothing). The message loops of the runtime
// pass every message through PreTranslateFormMessage() first.
//
// Events are std::function members; an empty one is not called. Mouse
// events give the button (kLeftButton, kRightButton, kMiddleButton of
// runtime/mouse.h; for Move the buttons held), the shift state (kShift,
// kCtrl, kAlt) and client pixel coordinates; the form captures the mouse
// from a button press until all buttons are up. OnMessage sees every
// message first (WM_COMMAND of child controls, WM_DRAWITEM, colours ...)
// and returns true when it handled one, with *result the answer. Timer
// ticks: SetTimer(Handle(), id, ...) and SetTimerHandler(id, handler). No
// exception crosses the window procedure: handlers must not throw.
//
// LoadedFormCount() counts the loaded forms of the process; RunFormsMessageLoop
// dispatches messages until it is 0, so the host ends when its last form goes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/mouse.h"

enum class FormKind { kHiddenTopLevel, kChild, kDialog };

enum class UnloadReason { kClosed, kByCode, kSessionEnding };

struct FormMouse {
  int button;  // the button pressed or released; for Move the buttons held
  int shift;
  int x, y;    // client pixels
};

// The two icons of a kDialog form's window (WM_SETICON): the big one
// (ICON_BIG, Alt+Tab) and the small one (ICON_SMALL, the title bar and
// the task bar), each at its own size; not owned by the form.
struct FormIcons {
  HICON bigIcon = nullptr;
  HICON smallIcon = nullptr;
};

struct FormOptions {
  FormKind kind = FormKind::kHiddenTopLevel;
  std::string caption;                     // ANSI code page text
  HWND parent = nullptr;                   // kChild: the parent window
  COLORREF backColor = RGB(0, 0, 0);
  bool showInTaskbar = false;              // kDialog: WS_EX_APPWINDOW
  FormIcons icons;                         // kDialog: its window's icons
};

class Form {
 public:
  explicit Form(FormOptions options);
  // Destroys a window still there; no event is raised from here on.
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  bool Create();
  bool Load();
  void Show();
  void ShowModal();
  void Hide();
  void Unload();

  bool Loaded() const { return loaded_; }
  HWND Handle() const { return window_; }

  // Outer rectangle in twips, or in pixels.
  void Move(int leftTwips, int topTwips, int widthTwips, int heightTwips);
  void MovePixels(int left, int top, int width, int height);
  // Client size in pixels.
  SIZE ClientSize() const;
  // The outer size in twips of this form's window (its styles as they are
  // now, no menu) around a client area of the given size in twips.
  SIZE OuterTwipsForClient(int clientWidthTwips, int clientHeightTwips) const;

  // The keyboard focus order; see above. canFocus may be empty.
  struct TabStop {
    HWND window;
    std::function<bool()> canFocus;
  };
  void SetTabOrder(std::vector<TabStop> stops);
  bool HasTabOrder() const { return !tabStops_.empty(); }
  // Moves the focus to the next stop that can take it (the previous one
  // when backward), round the end; from outside every stop, to the first
  // (the last).
  void MoveFocus(bool backward);

  // The backing image and its colour.
  HDC BackingDC() const { return backing_.dc; }
  COLORREF BackColor() const { return options_.backColor; }
  void SetBackColor(COLORREF color);
  // Fills the backing image with BackColor.
  void Cls();
  // Repaints the window from the backing image now.
  void Refresh();

  void SetCaption(const std::string& caption);

  void SetTimerHandler(UINT_PTR id, std::function<void()> handler);
  void ClearTimerHandler(UINT_PTR id);

  std::function<void()> OnLoad;
  std::function<void()> OnResize;
  // Return true to cancel the unload.
  std::function<bool(UnloadReason)> OnQueryUnload;
  std::function<void()> OnUnload;
  std::function<void(const FormMouse&)> OnMouseDown;
  std::function<void(const FormMouse&)> OnMouseUp;
  std::function<void(const FormMouse&)> OnMouseMove;
  std::function<void(HDC)> OnPaint;
  std::function<bool(UINT, WPARAM, LPARAM, LRESULT*)> OnMessage;

 private:
  // The memory bitmap behind the client area: DC, bitmap, and the bitmap
  // the DC held before, released in reverse order.
  struct Backing {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    SIZE size = {0, 0};
  };

  static LRESULT CALLBACK WindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  // QueryUnload, then Unload and DestroyWindow; false when cancelled.
  bool TryUnload(UnloadReason reason);
  // Unload (when loaded) with the window still there, then DestroyWindow.
  void UnloadAndDestroy();
  // The form is no longer loaded: the count, then the Unload event.
  void RaiseUnload();
  void WindowGone();
  // The client area into `dc`: the backing image, then the Paint event
  // (WM_PAINT and WM_PRINTCLIENT both).
  void PaintClient(HDC dc);
  // The stop that holds `window` (itself or a parent of it), or -1.
  int StopHolding(HWND window) const;
  bool StopCanFocus(int index) const;
  // Focuses the first stop after `current` (before it when backward) that
  // can take the focus; from -1 the first (the last). False when none can.
  bool FocusStopAfter(int current, bool backward);
  // Activation: the remembered focus if a stop still takes it, otherwise
  // the first stop that can.
  void RestoreFocus();
  void GrowBacking(int width, int height);
  void ReleaseBacking();
  void Mouse(const std::function<void(const FormMouse&)>& handler, int button,
             WPARAM wParam, LPARAM lParam);

  FormOptions options_;
  HWND window_ = nullptr;
  Backing backing_;
  bool loaded_ = false;
  bool destroying_ = false;
  bool sessionQueried_ = false;
  int buttonsDown_ = 0;
  std::vector<std::pair<UINT_PTR, std::function<void()>>> timers_;
  std::vector<TabStop> tabStops_;
  HWND savedFocus_ = nullptr;
};

// The buttons a mouse message's wParam says are held (MK_LBUTTON,
// MK_RBUTTON, MK_MBUTTON), as MouseButton bits.
int MouseButtonsHeld(WPARAM wParam);

// The loaded forms of the process.
int LoadedFormCount();

// The runtime's one message loop: gets messages and dispatches them, each
// through PreTranslateFormMessage first, while a form is loaded; returns
// when none is left (or at WM_QUIT, or when GetMessage fails). Given
// `modal`, the nested loop of ShowModal: it runs until that form has been
// unloaded, and a WM_QUIT it gets is posted again for the loop around it.
void RunFormsMessageLoop(const Form* modal = nullptr);

// Takes the keys the runtime handles before a message is translated and
// dispatched: Tab and Shift+Tab (not Alt+Tab) for a window inside a
// top-level form with a tab order move its focus. True when the message was
// taken and must not be dispatched.
bool PreTranslateFormMessage(const MSG& message);
