// CommandSurface: what a Command button needs from the platform: its drawing
// surface with the frame pictures, the runtime it reports property changes
// to, and the windows its leave watch compares. The Win32 side is
// Win32Command (win32_command.cpp); unit tests record the calls as data.
//
// Window identities are opaque numbers (a window handle on Windows); 0 is no
// window.
#pragma once

#include <cstdint>

#include "controls/button_state.h"
#include "controls/face_geometry.h"

class CommandSurface {
 public:
  virtual ~CommandSurface() = default;

  // The control's size in twips and the screen's dots per inch, which turn
  // twips into pixels by the rule of twips.h.
  virtual int16_t WidthTwips() const = 0;
  virtual int16_t HeightTwips() const = 0;
  virtual ScreenDpi DotsPerInch() const = 0;

  // Painting into the persistent backing image.
  virtual void Clear() = 0;
  // False when the gradient could not be drawn (the call is missing or fails).
  virtual bool FillGradient(const FaceGradient& gradient) = 0;
  virtual void DrawPiece(StatePicture picture, const PixelRect& destination,
                         const PixelRect& source) = 0;
  // Shows the backing image (and the caption over it) on screen.
  virtual void Present() = 0;

  // A public property changed (its name as the runtime knows it).
  virtual void PropertyChanged(const char* name) = 0;

  // Leave watch: the window under the pointer (false when the pointer
  // position cannot be read), the control's own window, and the container's
  // window asked for by the name "hWnd" (false when it cannot be obtained).
  virtual bool WindowUnderPointer(uintptr_t* window) const = 0;
  virtual uintptr_t OwnWindow() const = 0;
  virtual bool ContainerWindow(uintptr_t* window) const = 0;
};
