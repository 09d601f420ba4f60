/*
 * Runs a push button whose look follows focus, pointer and press events. Event handlers choose a
 * state and a picture, and painting goes through PaintFace, which takes the gradient direction
 * from the state and the frame from the picture. The two can differ, since presses and property
 * accesses repaint without changing the state. The timer tick supplies the pointer-left event that
 * ends a hover. Loading and saving finish by restoring the normal look.
 */
#include "controls/command.h"

#include <utility>

// The gap between the two ranges is refused: 0x01000000 fails both tests, and so does 0x80000019,
// one past the last system colour.
bool IsValidColour(uint32_t colour) {
  return colour <= 0x00FFFFFFu || (colour >= 0x80000000u && colour <= 0x80000018u);
}

// The surface and the timer are held by reference, so both must outlive the button.
Command::Command(CommandSurface& surface, Timer& mouseTimer)
    : surface_(surface), mouseTimer_(mouseTimer) {
  caption_.font = std::make_shared<FontDescription>(DefaultCaptionFont());
}

// ---- public members ----

void Command::Initialize() {
  // Leaving Unset matters: OnMouseMove starts a hover only from Idle, so an Unset button ignores
  // the pointer.
  state_ = ButtonState::Idle;
  mouseTimer_.SetEnabled(true);
  mouseTimer_.SetInterval(kLeaveWatchInterval);
}

// Reading has a side effect: an opaque, enabled button is repainted with the Normal picture, even
// while its state is Focused or Hover.
uint8_t Command::Visible() {
  if (!opaque_) return 0;
  RestoreNormalLook();
  return 255;
}

void Command::SetVisible(uint8_t value) {
  if (value == 0) {
    opaque_ = false;
  } else {
    opaque_ = true;
    RestoreNormalLook();
  }
  surface_.PropertyChanged("Visible");
}

uint32_t Command::FontColour() {
  // Taken before the restore, which sets the colour to black while FirstRun is 0; the caller gets
  // the colour as it was before the call.
  const uint32_t colour = caption_.colour;
  RestoreNormalLook();
  return colour;
}

void Command::SetFontColour(uint32_t colour) {
  if (!IsValidColour(colour)) {
    // The caption refuses the value: only the normal look is restored and
    // the change is not reported.
    RestoreNormalLook();
    return;
  }
  caption_.colour = colour;
  RestoreNormalLook();
  surface_.PropertyChanged("FontColour");
}

bool Command::Enabled() {
  if (firstRun_ == 0) {
    // A button that was never initialised becomes enabled on its first read.
    RestoreNormalLook();
    // Set after the restore and never cleared here, so a later SetEnabled(false) survives further
    // reads.
    firstRun_ = 1;
    enabled_ = true;
  }
  const bool value = enabled_;
  ShowEnabledLook();
  return value;
}

void Command::SetEnabled(bool value) {
  enabled_ = value;
  surface_.PropertyChanged("Enabled");
  ShowEnabledLook();
}

// Like SetFont, this stores and reports the change without painting the face.
void Command::SetCaption(const std::string& text) {
  caption_.text = text;
  surface_.PropertyChanged("Caption");
}

void Command::SetFont(const FontRef& font) {
  caption_.font = font;
  surface_.PropertyChanged("Font");
}

// ---- state machine ----

void Command::Repaint(ButtonState next, StatePicture picture) {
  // The state must change first, because PaintFace picks the gradient direction from it.
  state_ = next;
  PaintFace(picture);
}

void Command::OnResize() { ShowEnabledLook(); }

void Command::OnGotFocus() {
  if (!enabled_) return;
  if (state_ == ButtonState::Hover) {
    Repaint(ButtonState::FocusedHover, StatePicture::Pressed);
  } else {
    Repaint(ButtonState::Focused, StatePicture::Selected);
  }
}

// Focus loss leads to Idle even from FocusedHover with the pointer still over the button; the next
// mouse move then brings Hover back.
void Command::OnLostFocus() {
  if (!enabled_) return;
  if (state_ != ButtonState::Idle) Repaint(ButtonState::Idle, StatePicture::Normal);
}

void Command::OnMouseMove(int) {
  if (!enabled_) return;
  if (state_ == ButtonState::Idle) {
    Repaint(ButtonState::Hover, StatePicture::HighLight);
  }
  // A held button blocks this step, so a press dragged off and back stays Focused and its release
  // raises no click.
  if (state_ == ButtonState::Focused && !mouseIsDown_) {
    Repaint(ButtonState::FocusedHover, StatePicture::HighLightSelect);
  }
}

void Command::OnMouseDown(int button) {
  if (!enabled_) return;
  if (button != kLeftButton) return;
  // The state stays as it is, so the pressed face keeps the gradient direction of the state before
  // the press.
  PaintFace(StatePicture::Pressed);
  mouseIsDown_ = true;
}

void Command::OnMouseUp(int button) {
  if (!enabled_) return;
  if (button == kLeftButton) {
    mouseIsDown_ = false;
    if (state_ == ButtonState::Hover) PaintFace(StatePicture::Normal);
    if (state_ == ButtonState::FocusedHover) PaintFace(StatePicture::HighLightSelect);
  }
  // The release rule: any button, in any state but Focused. The handler is
  // called from a copy, as it may destroy this button.
  if (state_ != ButtonState::Focused && enabled_ && click_) {
    const std::function<void()> handler = click_;
    handler();
  }
}

// Detects the pointer leaving by polling. An unknown window under the pointer counts as 0, and a
// container that cannot be found counts as the pointer having left.
void Command::OnTimerTick() {
  uintptr_t under = 0;
  if (!surface_.WindowUnderPointer(&under)) under = 0;
  uintptr_t container = 0;
  if (!surface_.ContainerWindow(&container)) {
    PointerLeft();
    return;
  }
  if (under == container) {
    PointerLeft();
    return;
  }
  if (under != surface_.OwnWindow() && under != container) PointerLeft();
}

// At most one branch runs, as the first ends in Idle. Focus is kept: FocusedHover falls back to
// Focused, not Idle.
void Command::PointerLeft() {
  if (!enabled_) return;
  if (state_ == ButtonState::Hover) {
    Repaint(ButtonState::Idle, StatePicture::Normal);
  }
  if (state_ == ButtonState::FocusedHover) {
    Repaint(ButtonState::Focused, StatePicture::Selected);
  }
}

// ---- persistence ----

void Command::LoadProperties(const PropertyStore& store, const FontDescription& containerFont) {
  // Shared by the numeric reads below; a value that cannot be read or is out of range leaves its
  // field unchanged.
  int32_t number = 0;
  if (PropertyNumber(store.Read("Enabled", int32_t{-1}), &number)) enabled_ = number != 0;

  const PropertyValue caption = store.Read("Caption", std::string("Command1"));
  if (const auto* text = std::get_if<std::string>(&caption)) caption_.text = *text;

  const PropertyValue font = store.Read("Font", containerFont);
  if (const auto* description = std::get_if<FontDescription>(&font)) {
    caption_.font = std::make_shared<FontDescription>(*description);
  }

  // The range test protects the one-byte field: 256 would wrap to 0 and mark the button as never
  // initialised.
  if (PropertyNumber(store.Read("FirstRun", std::string("1")), &number) && number >= 0 &&
      number <= 255) {
    firstRun_ = static_cast<uint8_t>(number);
  }

  // System colours travel as negative numbers: 0x80000008 is stored as -2147483640, and the cast
  // back to unsigned restores it before the check.
  if (PropertyNumber(store.Read("FontColour", std::string("0")), &number) &&
      IsValidColour(static_cast<uint32_t>(number))) {
    caption_.colour = static_cast<uint32_t>(number);
  }

  // The background style takes only 0 (transparent) and 1 (opaque).
  if (PropertyNumber(store.Read("Visible", std::string("1")), &number) &&
      (number == 0 || number == 1)) {
    opaque_ = number == 1;
  }

  // Comes last because it uses the loaded fields: an enabled button with a stored FirstRun of 0
  // loses the colour just read and turns black.
  RestoreNormalLook();
}

void Command::SaveProperties(PropertyStore& store, const FontDescription& containerFont) {
  // Enabled() is called, not the field read, so a button with FirstRun 0 is first switched on. It
  // is therefore saved as -1 (enabled), and FirstRun, written below, is at least 1.
  store.Write("Enabled", int32_t{Enabled() ? -1 : 0}, int32_t{-1});
  store.Write("Caption", caption_.text, std::string("Command"));
  store.Write("FirstRun", int32_t{firstRun_}, std::string("1"));
  if (caption_.font) store.Write("Font", *caption_.font, containerFont);
  store.Write("FontColour", static_cast<int32_t>(caption_.colour), std::string("0"));
  store.Write("Visible", int32_t{opaque_ ? 1 : 0}, std::string("1"));
  RestoreNormalLook();
}

// ---- drawing ----

void Command::PaintFace(StatePicture picture) {
  // 1. The gradient direction follows the state; Unset and FocusedHover keep
  //    the one they have.
  switch (state_) {
    case ButtonState::Idle: invertGradient_ = false; break;
    case ButtonState::Hover: invertGradient_ = true; break;
    case ButtonState::Focused: invertGradient_ = false; break;
    case ButtonState::Unset:
    case ButtonState::FocusedHover: break;
  }
  const int16_t width = surface_.WidthTwips();
  const int16_t height = surface_.HeightTwips();
  surface_.Clear();
  // Needs the direction chosen above, and must precede the frame pieces, which are drawn over the
  // gradient.
  FillGradient();
  // The pieces into the face's pixels, out of the pictures drawn for this
  // screen (the surface holds the same set).
  const ScreenDpi screen = surface_.DotsPerInch();
  const FramePictureSet pictures = FramePicturesFor(screen);
  const PieceArea face{width, height, TwipsToPixels(width, screen.x),
                       TwipsToPixels(height, screen.y)};
  const PieceArea source{kPictureWidthTwips, kPictureHeightTwips, pictures.width,
                         pictures.height};
  const ScreenDpi pictureDpi{pictures.dotsPerInch, pictures.dotsPerInch};
  for (const FramePiece& piece : FramePieces(width, height)) {
    surface_.DrawPiece(picture, ToPixelsWithin(piece.destination, face, screen),
                       ToPixelsWithin(piece.source, source, pictureDpi));
  }
  surface_.Present();
  caption_.top = CaptionTop(height, caption_.height);
}

// Sizes are converted from twips to pixels separately for each axis, as the horizontal and
// vertical resolutions may differ. A fill that reports failure skips only this early present;
// PaintFace still draws the frame.
void Command::FillGradient() {
  const ScreenDpi screen = surface_.DotsPerInch();
  const int widthPixels = TwipsToPixels(surface_.WidthTwips(), screen.x);
  const int heightPixels = TwipsToPixels(surface_.HeightTwips(), screen.y);
  if (!surface_.FillGradient(GradientFor(invertGradient_, widthPixels, heightPixels))) return;
  surface_.Present();
}

void Command::ShowEnabledLook() {
  if (enabled_) {
    PaintFace(StatePicture::Normal);
    caption_.enabled = true;
  } else {
    PaintFace(StatePicture::Disable);
    caption_.enabled = false;
  }
}

// Does nothing on a disabled button, so the Disable picture stays; ShowEnabledLook is the call
// that paints either look.
void Command::RestoreNormalLook() {
  if (!enabled_) return;
  caption_.enabled = true;
  if (firstRun_ == 0) caption_.colour = 0;
  PaintFace(StatePicture::Normal);
}
