// Win32Command: the Command button as a child window of its own (class
// "NoctevaCommand"), the Windows side of the platform-free Command.
//
// Contract for a container (the settings dialog):
//   Win32Command button(parentWindow, {left, top, width, height} /* twips,
//                       relative to the parent's client area */, stored,
//                       containerFont, controlId);
//   button.Logic().Initialize();              // State Idle, leave watch on
//   button.Logic().SetCaption("設定");        // UTF-8, drawn with DrawTextW
//   button.Logic().SetEnabled(false);         // Disable look, grey caption
//   button.Logic().SetFont(font);             // FontRef, kept by reference
//   button.Logic().SetFontColour(0x000000);   // 0x00BBGGRR
//   button.Logic().SetClickHandler([] { ... });
// `stored` is the button's saved properties (PropertyStore with "Caption",
// "Font", ... as a container saves them; an empty store gives the defaults:
// caption "Command1", the container's font, enabled, black, opaque). The
// constructor creates the window (visible, WS_CHILD | WS_TABSTOP, its edges
// converted at the screen's dots per inch by the rule of twips.h), loads the
// stored properties and runs the resize look, in that order. Initialize is
// left to the container, as the container calls it when it loads.
//
// What the window does:
// - A persistent backing image (a memory bitmap of the client size): the
//   face is painted into it (GradientFill from msimg32, GRADIENT_FILL_RECT_V,
//   then the eight frame pieces stretched from the six state pictures of
//   the set drawn for the screen's dpi, loaded from this module's BITMAP
//   resources IDB_COMMAND_*), and WM_PAINT copies
//   it to the screen and draws the caption over it (LblMsg is windowless, so
//   the pointer over the caption is over the button). A transparent
//   background (Visible 0) asks the parent to paint itself underneath
//   (WM_PRINTCLIENT) instead of showing the face.
// - The caption is drawn in the Font property's face and size at the
//   screen's dots per inch; a caption that face has no glyphs for (a
//   Japanese caption in a Western face, or one whose Japanese face the
//   system lacks) is drawn in a Japanese face that has them.
// - Mouse buttons, moves and focus go to the state machine. A left press on
//   an enabled button takes the focus (before the press is handled; a
//   disabled one leaves the focus where it is), and every press takes the
//   mouse capture until every button is up, so the release reaches the
//   button wherever it happens. No key clicks it.
// - TmrMouse is a Win32 timer on the button's window; each tick reads
//   GetCursorPos / WindowFromPoint and compares with the button's window and
//   the container's (the top-level window that holds the button).
// - Click runs the container's handler from inside the button-up message;
//   the handler may open a modal window, the button stays alive meanwhile.
// The destructor destroys the window (timer, capture) and then releases the
// font, pictures and backing image, newest first. Not copyable or movable:
// the window keeps a pointer to the object.
#pragma once

#include <windows.h>

#include <memory>

#include "controls/command.h"
#include "controls/font_description.h"
#include "controls/property_store.h"
#include "runtime/timer.h"
#include "runtime/twips.h"

class Win32Command {
 public:
  Win32Command(HWND parent, const TwipsRect& placement,
               const PropertyStore& stored, const FontDescription& containerFont,
               int controlId = 0);
  ~Win32Command();
  Win32Command(const Win32Command&) = delete;
  Win32Command& operator=(const Win32Command&) = delete;

  // The platform-free button: properties, Initialize and Click.
  Command& Logic() { return *command_; }
  HWND Handle() const;

  // The button's window class name, "NoctevaCommand".
  static const wchar_t* ClassName();

 private:
  // The window, its backing image, pictures, font and timer (the
  // CommandSurface and Timer the Command paints through).
  class Window;
  std::unique_ptr<Window> window_;
  std::unique_ptr<Command> command_;
};
