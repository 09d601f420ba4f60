// Command: the owner-drawn push button, platform-free. It holds the button's
// fields (State, Enabled, MouseIsDown, FirstRun, InvertGradient) and its
// caption label LblMsg (text, font, colour, enabled, place), runs the state
// machine over focus, mouse and the 100 ms leave watch, raises Click by the
// release rule, loads and saves its properties through a PropertyStore, and
// paints through a CommandSurface: PaintFace (gradient direction from State,
// clear, FillGradient, eight frame pieces, present, place the caption),
// ShowEnabledLook and RestoreNormalLook.
//
// Every event handler does nothing while Enabled is false. Property accesses
// never change State. The timer TmrMouse is given by the platform; Initialize
// starts it at 100 ms and each of its ticks is delivered to OnTimerTick.
//
// A new instance: State Unset, Enabled false, FirstRun 0, MouseIsDown false,
// InvertGradient false, caption "Command" in black in the default caption
// font, opaque background; the timer is left as it is (disabled).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "controls/button_state.h"
#include "controls/command_surface.h"
#include "controls/font_description.h"
#include "controls/property_store.h"
#include "runtime/mouse.h"
#include "runtime/timer.h"

// The caption label LblMsg: a windowless label drawn over the face.
struct CaptionLabel {
  std::string text = "Command";  // UTF-8
  FontRef font;
  uint32_t colour = 0;  // 0x00BBGGRR, or a system colour 0x800000nn
  bool enabled = true;
  double top = 90;      // twips; left is 0 and width the control's
  int16_t height = kCaptionHeightTwips;
};

// Whether a platform colour value is one the caption accepts: an RGB value
// (0x00000000..0x00FFFFFF) or a system colour (0x80000000..0x80000018).
bool IsValidColour(uint32_t colour);

class Command {
 public:
  static constexpr unsigned kLeaveWatchInterval = 100;

  Command(CommandSurface& surface, Timer& mouseTimer);

  // ---- public members, in declaration order ----
  void Initialize();
  uint8_t Visible();
  void SetVisible(uint8_t value);
  uint32_t FontColour();
  void SetFontColour(uint32_t colour);
  bool Enabled();
  void SetEnabled(bool value);
  const std::string& Caption() const { return caption_.text; }
  void SetCaption(const std::string& text);
  const FontRef& Font() const { return caption_.font; }
  void SetFont(const FontRef& font);
  // The Click event.
  void SetClickHandler(std::function<void()> handler) { click_ = std::move(handler); }

  // ---- events from the runtime ----
  void OnResize();
  void OnGotFocus();
  void OnLostFocus();
  void OnMouseDown(int button);
  void OnMouseMove(int buttons);
  void OnMouseUp(int button);
  void OnTimerTick();
  // Reads the stored properties (then RestoreNormalLook); containerFont is
  // the default of "Font".
  void LoadProperties(const PropertyStore& store, const FontDescription& containerFont);
  // Writes the properties (then RestoreNormalLook).
  void SaveProperties(PropertyStore& store, const FontDescription& containerFont);

  // ---- drawing operations ----
  void PaintFace(StatePicture picture);
  void ShowEnabledLook();
  void RestoreNormalLook();

  // ---- fields, for the platform side's drawing and for tests ----
  ButtonState State() const { return state_; }
  bool EnabledField() const { return enabled_; }
  bool MouseIsDown() const { return mouseIsDown_; }
  uint8_t FirstRun() const { return firstRun_; }
  bool InvertGradient() const { return invertGradient_; }
  bool BackgroundOpaque() const { return opaque_; }
  const CaptionLabel& Label() const { return caption_; }

 private:
  void FillGradient();
  void PointerLeft();
  void Repaint(ButtonState next, StatePicture picture);

  CommandSurface& surface_;
  Timer& mouseTimer_;
  std::function<void()> click_;
  CaptionLabel caption_;
  ButtonState state_ = ButtonState::Unset;
  bool enabled_ = false;
  bool mouseIsDown_ = false;
  uint8_t firstRun_ = 0;
  bool invertGradient_ = false;
  bool opaque_ = true;
};
