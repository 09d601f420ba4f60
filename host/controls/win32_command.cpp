// The Command button's window: backing image, state pictures, caption font,
// leave-watch timer and the window procedure that feeds the state machine.
#include "controls/win32_command.h"

#include <array>
#include <cmath>
#include <string>

#include "controls/command_resources.h"
#include "runtime/win32_font.h"
#include "runtime/win32_form.h"
#include "runtime/win32_gdi_object.h"
#include "runtime/win32_screen_dpi.h"
#include "runtime/win32_text.h"

namespace {

const wchar_t kClassName[] = L"NoctevaCommand";
// Names the timer in SetTimer, KillTimer and WM_TIMER alike; the three have to agree.
constexpr UINT_PTR kMouseTimerId = 1;
// The colour the face is cleared to before the gradient: the dialog beige.
constexpr COLORREF kClearColour = RGB(236, 233, 216);

// The six pictures of each set, in the order of FramePictureSet::index.
const int kPictureIds[kFramePictureSetCount][kStatePictureCount] = {
    {IDB_COMMAND_NORMAL, IDB_COMMAND_HIGHLIGHT, IDB_COMMAND_PRESSED, IDB_COMMAND_SELECTED,
     IDB_COMMAND_HIGHLIGHTSELECT, IDB_COMMAND_DISABLE},
    {IDB_COMMAND_NORMAL_120, IDB_COMMAND_HIGHLIGHT_120, IDB_COMMAND_PRESSED_120,
     IDB_COMMAND_SELECTED_120, IDB_COMMAND_HIGHLIGHTSELECT_120, IDB_COMMAND_DISABLE_120},
    {IDB_COMMAND_NORMAL_144, IDB_COMMAND_HIGHLIGHT_144, IDB_COMMAND_PRESSED_144,
     IDB_COMMAND_SELECTED_144, IDB_COMMAND_HIGHLIGHTSELECT_144, IDB_COMMAND_DISABLE_144},
    {IDB_COMMAND_NORMAL_168, IDB_COMMAND_HIGHLIGHT_168, IDB_COMMAND_PRESSED_168,
     IDB_COMMAND_SELECTED_168, IDB_COMMAND_HIGHLIGHTSELECT_168, IDB_COMMAND_DISABLE_168},
    {IDB_COMMAND_NORMAL_192, IDB_COMMAND_HIGHLIGHT_192, IDB_COMMAND_PRESSED_192,
     IDB_COMMAND_SELECTED_192, IDB_COMMAND_HIGHLIGHTSELECT_192, IDB_COMMAND_DISABLE_192},
};

// A memory device context with one bitmap selected into it; the original
// bitmap is put back before the context goes.
class MemoryDc {
 public:
  MemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
  ~MemoryDc() {
    // GDI does not delete a bitmap that is still selected into a context, so the bitmap is
    // released here for its owner to delete.
    Select(nullptr);
    if (dc_ != nullptr) DeleteDC(dc_);
  }
  MemoryDc(const MemoryDc&) = delete;
  MemoryDc& operator=(const MemoryDc&) = delete;
  HDC Get() const { return dc_; }
  // Selects `bitmap` (nullptr: the context's own again).
  void Select(HGDIOBJ bitmap) {
    if (dc_ == nullptr) return;
    if (bitmap == nullptr) {
      if (original_ != nullptr) SelectObject(dc_, original_);
      original_ = nullptr;
      return;
    }
    HGDIOBJ previous = SelectObject(dc_, bitmap);
    // Only the first selection pushes out the context's own bitmap. Recording later ones too would
    // put one of our bitmaps back at the end instead of the original.
    if (original_ == nullptr) original_ = previous;
  }

 private:
  HDC dc_;
  HGDIOBJ original_ = nullptr;
};

// The high bit marks a system colour whose index is in the low byte: 0x80000012 asks for index 18,
// the button text colour. Without that bit the value is already a COLORREF, with red in the lowest
// byte.
COLORREF PlatformColour(uint32_t colour) {
  if (colour & 0x80000000u) return GetSysColor(static_cast<int>(colour & 0xFFu));
  return static_cast<COLORREF>(colour);
}

bool RegisterCommandClass(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSW existing;
  // The class is shared by all buttons of the module, so from the second button on it is found
  // here and not registered again.
  if (GetClassInfoW(instance, kClassName, &existing)) return true;
  WNDCLASSW windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kClassName;
  return RegisterClassW(&windowClass) != 0;
}

}  // namespace

// The native half of the button. Dispatch passes window messages to the Command, which draws into
// the backing image through the CommandSurface methods and calls Present; the later WM_PAINT
// copies that image to the screen and draws the caption over it. The same object is also the
// Command's timer, whose ticks come back as WM_TIMER. command_ is not owned and is null until
// Attach and again during teardown, so code that can run then has to test it.
class Win32Command::Window : public CommandSurface, public Timer {
 public:
  Window(HWND parent, const TwipsRect& placement, int controlId)
      : dpi_(ScreenDotsPerInch()) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    clearBrush_.Reset(CreateSolidBrush(kClearColour));
    // The set drawn for this screen, as the Command cuts its pieces from it.
    const int set = FramePicturesFor(dpi_).index;
    for (int i = 0; i < kStatePictureCount; ++i) {
      // Size 0 x 0 without LR_DEFAULTSIZE loads the picture at its own size, which the source
      // rectangles are computed for. A picture that cannot be loaded is passed over in DrawPiece.
      pictures_[i].Reset(static_cast<HBITMAP>(LoadImageW(instance,
                                                         MAKEINTRESOURCEW(kPictureIds[set][i]),
                                                         IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    }
    // Without the class there is no window: window_ stays null, and the methods that need it do
    // nothing or report failure.
    if (!RegisterCommandClass(instance, WindowProc)) return;
    const PixelEdges box = TwipsRectToPixels(placement, dpi_);
    // Messages reach Dispatch before this call returns, while command_ is still null. `this`
    // travels as the last argument for WindowProc to pick up, and the window starts hidden because
    // WS_VISIBLE is left out.
    window_ = CreateWindowExW(
        0, kClassName, L"", WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS, box.left, box.top,
        box.Width(), box.Height(), parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId)), instance, this);
    ResizeBacking();
  }

  ~Window() override {
    // The window first (it stops the timer and gives up the capture), then
    // what was drawn with: font, backing image, pictures.
    if (window_ != nullptr) {
      // With the pointer cleared first, the messages DestroyWindow sends go to DefWindowProcW and
      // not into an object that is being destroyed.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    captionFont_.Reset();
    backingDc_.Select(nullptr);
    backing_.Reset();
  }

  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void Attach(Command* command) { command_ = command; }
  HWND Handle() const { return window_; }

  // ---- CommandSurface ----
  int16_t WidthTwips() const override {
    // Computed back from the real client pixels, not from the placement asked for: 100 pixels at
    // 96 dpi give 1500 twips.
    return static_cast<int16_t>(PixelsToTwips(width_, dpi_.x));
  }
  int16_t HeightTwips() const override {
    return static_cast<int16_t>(PixelsToTwips(height_, dpi_.y));
  }
  ScreenDpi DotsPerInch() const override { return dpi_; }

  void Clear() override {
    if (backing_.Handle() == nullptr || clearBrush_.Handle() == nullptr) return;
    RECT all = {0, 0, width_, height_};
    FillRect(backingDc_.Get(), &all, clearBrush_.Handle());
  }

  bool FillGradient(const FaceGradient& gradient) override {
    if (backing_.Handle() == nullptr) return false;
    TRIVERTEX vertices[2] = {};
    vertices[0].x = 0;
    vertices[0].y = 0;
    vertices[0].Red = GradientChannel(gradient.top.red);
    vertices[0].Green = GradientChannel(gradient.top.green);
    vertices[0].Blue = GradientChannel(gradient.top.blue);
    vertices[1].x = gradient.right;
    vertices[1].y = gradient.bottom;
    vertices[1].Red = GradientChannel(gradient.bottomColour.red);
    vertices[1].Green = GradientChannel(gradient.bottomColour.green);
    vertices[1].Blue = GradientChannel(gradient.bottomColour.blue);
    // The two numbers are indexes into vertices, upper left and lower right. In the vertical mode
    // the colour changes only from top to bottom.
    GRADIENT_RECT rect = {0, 1};
    return GradientFill(backingDc_.Get(), vertices, 2, &rect, 1, GRADIENT_FILL_RECT_V) != FALSE;
  }

  void DrawPiece(StatePicture picture, const PixelRect& destination,
                 const PixelRect& source) override {
    HBITMAP bitmap = pictures_[static_cast<int>(picture)].Handle();
    if (backing_.Handle() == nullptr || bitmap == nullptr) return;
    pictureDc_.Select(bitmap);
    // COLORONCOLOR repeats or drops whole pixels and does not blend them, so a stretched edge
    // keeps the exact colours of the picture.
    SetStretchBltMode(backingDc_.Get(), COLORONCOLOR);
    StretchBlt(backingDc_.Get(), destination.x, destination.y, destination.width,
               destination.height, pictureDc_.Get(), source.x, source.y, source.width,
               source.height, SRCCOPY);
    // The picture is released at once, since a bitmap can be selected into only one context at a
    // time and cannot be deleted while it is selected.
    pictureDc_.Select(nullptr);
  }

  void Present() override {
    // Only marks the window as needing paint; several calls before the next WM_PAINT end in one
    // repaint. FALSE asks for no erasing, as the image covers the whole client area.
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
  }

  // The name is not needed: the caption and its font are read from the Command at paint time, so a
  // repaint shows whichever property changed.
  void PropertyChanged(const char*) override { Present(); }

  bool WindowUnderPointer(uintptr_t* window) const override {
    POINT point;
    if (!GetCursorPos(&point)) return false;
    *window = reinterpret_cast<uintptr_t>(WindowFromPoint(point));
    // True even when no window lies under the pointer; *window is then 0.
    return true;
  }
  uintptr_t OwnWindow() const override { return reinterpret_cast<uintptr_t>(window_); }
  bool ContainerWindow(uintptr_t* window) const override {
    // GA_ROOT climbs to the top-level window, which need not be the direct parent.
    HWND container = window_ != nullptr ? GetAncestor(window_, GA_ROOT) : nullptr;
    if (container == nullptr) return false;
    *window = reinterpret_cast<uintptr_t>(container);
    return true;
  }

  // ---- Timer (TmrMouse) ----
  bool Enabled() const override { return timerEnabled_; }
  void SetEnabled(bool enabled) override {
    timerEnabled_ = enabled;
    ApplyTimer();
  }
  unsigned Interval() const override { return interval_; }
  void SetInterval(unsigned milliseconds) override {
    interval_ = milliseconds;
    ApplyTimer();
  }

  // ---- window procedure ----
  // Carries `this` from the creation parameters into GWLP_USERDATA and
  // forwards every later message to Dispatch.
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // Called after either setting changes, so they may be set in any order: an interval of 50 set
  // while disabled only kills the timer, and enabling it then starts it. An interval of 0 counts
  // as off. SetTimer with an id already in use replaces that timer and starts its wait afresh.
  void ApplyTimer() {
    if (window_ == nullptr) return;
    if (timerEnabled_ && interval_ > 0) {
      SetTimer(window_, kMouseTimerId, interval_, nullptr);
    } else {
      KillTimer(window_, kMouseTimerId);
    }
  }

  void ResizeBacking() {
    if (window_ == nullptr) return;
    RECT client;
    GetClientRect(window_, &client);
    width_ = client.right;
    height_ = client.bottom;
    // The old bitmap has to leave the context before it can be deleted.
    backingDc_.Select(nullptr);
    backing_.Reset();
    // The bitmap is made to match the screen and not backingDc_, because a fresh memory context
    // holds a monochrome bitmap and would give a monochrome image.
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) return;
    // At least 1 x 1, so a button shrunk to nothing still has a backing image to draw into.
    backing_.Reset(CreateCompatibleBitmap(screen, width_ > 0 ? width_ : 1,
                                          height_ > 0 ? height_ : 1));
    ReleaseDC(nullptr, screen);
    backingDc_.Select(backing_.Handle());
  }

  // The backing image (or, with a transparent background, the parent's
  // picture underneath) and the caption over it.
  void PaintTo(HDC dc);
  void DrawCaption(HDC dc);
  HFONT CaptionFont();

  void MouseDown(int button) {
    if (command_ != nullptr) command_->OnMouseDown(button);
  }
  void MouseUp(int button, WPARAM buttonsHeld);

  ScreenDpi dpi_;
  GdiObject<HBRUSH> clearBrush_;
  std::array<GdiObject<HBITMAP>, kStatePictureCount> pictures_;
  // Each context is declared after the bitmaps it selects. Members are destroyed in reverse order,
  // so the context lets go before the bitmaps are deleted.
  MemoryDc pictureDc_;
  GdiObject<HBITMAP> backing_;
  MemoryDc backingDc_;
  UiFont captionFont_;
  // A copy and not the shared pointer: the caller may change the font object in place, and only
  // comparing values notices that.
  FontDescription captionFontFor_;
  std::wstring captionFontText_;
  // The caption as UTF-16, converted again only when its text changes.
  std::string captionTextFor_;
  std::wstring captionWide_;
  HWND window_ = nullptr;
  int width_ = 0, height_ = 0;
  bool timerEnabled_ = false;
  unsigned interval_ = 0;
  Command* command_ = nullptr;
};

LRESULT CALLBACK Win32Command::Window::WindowProc(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here already because Dispatch uses window_ for messages that arrive before
    // CreateWindowExW has returned.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return self->Dispatch(message, wParam, lParam);
}

// The caption's font as its description asks, made again when the
// description or the caption changes: a caption the face cannot show (a
// Japanese one in a Western face, or where the Japanese face is missing)
// is drawn in a face that can.
HFONT Win32Command::Window::CaptionFont() {
  // Needs a non-null command_ and an up-to-date captionWide_, both seen to by DrawCaption. A null
  // result leaves the context's current font in use.
  const FontRef& font = command_->Label().font;
  if (!font) return nullptr;
  if (!captionFont_ || *font != captionFontFor_ || captionWide_ != captionFontText_) {
    captionFont_ = CreateFontShowing(WideFromUtf8(font->face), font->points, font->weight,
                                     font->italic, font->underline, font->strikeout,
                                     font->charset, dpi_.y, captionWide_);
    captionFontFor_ = *font;
    captionFontText_ = captionWide_;
  }
  return captionFont_.Handle();
}

void Win32Command::Window::DrawCaption(HDC dc) {
  if (command_ == nullptr) return;
  const CaptionLabel& label = command_->Label();
  // Has to come before CaptionFont, which compares captionWide_ with the text its font was made
  // for.
  if (label.text != captionTextFor_) {
    captionTextFor_ = label.text;
    captionWide_ = WideFromUtf8(label.text);
  }
  const std::wstring& text = captionWide_;
  RECT place;
  place.left = 0;
  place.right = width_;
  const int topTwips = static_cast<int>(std::lround(label.top));
  // Both edges are converted separately: top 80 and height 195 twips at 96 dpi give rows 5 to 18
  // (5.33 and 18.33 rounded). DrawTextW clips what falls outside.
  place.top = TwipsToPixels(topTwips, dpi_.y);
  place.bottom = TwipsToPixels(topTwips + label.height, dpi_.y);
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = CaptionFont()) oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX draws an ampersand as it stands instead of underlining the next letter.
  const UINT format = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;
  if (label.enabled) {
    const COLORREF old = SetTextColor(dc, PlatformColour(label.colour));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
    SetTextColor(dc, old);
  } else {
    // The standard disabled look: an embossed highlight under grey text.
    RECT shifted = place;
    OffsetRect(&shifted, 1, 1);
    const COLORREF old = SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &shifted, format);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, format);
    SetTextColor(dc, old);
  }
  SetBkMode(dc, oldMode);
  // The context may belong to whoever sent WM_PRINTCLIENT, so font, colour and background mode are
  // handed back as they were found.
  if (oldFont != nullptr) SelectObject(dc, oldFont);
}

void Win32Command::Window::PaintTo(HDC dc) {
  // Before a Command is attached the button counts as opaque.
  const bool opaque = command_ == nullptr || command_->BackgroundOpaque();
  if (opaque && backing_.Handle() != nullptr) {
    BitBlt(dc, 0, 0, width_, height_, backingDc_.Get(), 0, 0, SRCCOPY);
  } else if (!opaque) {
    HWND parent = GetParent(window_);
    POINT origin = {0, 0};
    MapWindowPoints(window_, parent, &origin, 1);
    POINT old;
    // Moves the parent's drawing so that the part under the button lands at (0, 0): for a button
    // at (40, 100) the origin shifts by (-40, -100). The shift is relative, so it also holds for a
    // context whose origin is already moved. It is undone before the caption, which is drawn in
    // the button's own coordinates.
    OffsetViewportOrgEx(dc, -origin.x, -origin.y, &old);
    SendMessageW(parent, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    SetViewportOrgEx(dc, old.x, old.y, nullptr);
  }
  DrawCaption(dc);
}

void Win32Command::Window::MouseUp(int button, WPARAM buttonsHeld) {
  // On a button-up message the flags tell which buttons are still down, so with two pressed the
  // capture lasts until the second is released. The test of GetCapture avoids taking it from
  // another window.
  if ((buttonsHeld & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON)) == 0 && GetCapture() == window_) {
    ReleaseCapture();
  }
  // Last: the Click handler may close the container and with it this button.
  if (command_ != nullptr) command_->OnMouseUp(button);
}

LRESULT Win32Command::Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the erasing as done, so no background flashes up before PaintTo draws.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window_, &paint);
      if (dc != nullptr) PaintTo(dc);
      EndPaint(window_, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      PaintTo(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SIZE:
      // The size and the backing image are renewed before the Command hears of the change, so it
      // measures and draws with the new ones.
      ResizeBacking();
      if (command_ != nullptr) command_->OnResize();
      return 0;
    case WM_SETFOCUS:
      if (command_ != nullptr) command_->OnGotFocus();
      return 0;
    case WM_KILLFOCUS:
      if (command_ != nullptr) command_->OnLostFocus();
      return 0;
    case WM_MOUSEMOVE:
      if (command_ != nullptr) command_->OnMouseMove(MouseButtonsHeld(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      // The focus arrives before the press is handled; a disabled button
      // takes none, so the focus stays where it was.
      if (command_ != nullptr && command_->EnabledField() && GetFocus() != window_)
        SetFocus(window_);
      // With the capture, the matching button-up arrives here even if the pointer has left the
      // button by then.
      SetCapture(window_);
      MouseDown(kLeftButton);
      return 0;
    case WM_RBUTTONDOWN:
      // Unlike the left button, the right and middle ones do not move the focus.
      SetCapture(window_);
      MouseDown(kRightButton);
      return 0;
    case WM_MBUTTONDOWN:
      SetCapture(window_);
      MouseDown(kMiddleButton);
      return 0;
    case WM_LBUTTONUP:
      MouseUp(kLeftButton, wParam);
      return 0;
    case WM_RBUTTONUP:
      MouseUp(kRightButton, wParam);
      return 0;
    case WM_MBUTTONUP:
      MouseUp(kMiddleButton, wParam);
      return 0;
    case WM_TIMER:
      if (wParam == kMouseTimerId && command_ != nullptr) command_->OnTimerTick();
      return 0;
    case WM_DESTROY:
      // Reached when something other than the destructor destroys the window, such as its parent
      // closing; the destructor detaches the messages first.
      KillTimer(window_, kMouseTimerId);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// The Command is given the window object twice, as its surface and as its timer, so window_ has to
// be built first. Properties are loaded and the size announced while the window is still hidden;
// SW_SHOWNA then shows it without activating it.
Win32Command::Win32Command(HWND parent, const TwipsRect& placement,
                           const PropertyStore& stored, const FontDescription& containerFont,
                           int controlId)
    : window_(std::make_unique<Window>(parent, placement, controlId)),
      command_(std::make_unique<Command>(*window_, *window_)) {
  window_->Attach(command_.get());
  command_->LoadProperties(stored, containerFont);
  command_->OnResize();
  if (window_->Handle() != nullptr) ShowWindow(window_->Handle(), SW_SHOWNA);
}

Win32Command::~Win32Command() {
  // Detached first, so no message can reach the Command while it is destroyed. The Command goes
  // before the window because it was built on references to it.
  window_->Attach(nullptr);
  command_.reset();
  window_.reset();
}

HWND Win32Command::Handle() const { return window_->Handle(); }

const wchar_t* Win32Command::ClassName() { return kClassName; }
