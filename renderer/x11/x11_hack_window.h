// HackWindow: the X window the hack nocteva draws into, with its GLX context
// current on it. Partner of x11_hack_loop, which draws the frames.
//
// Contract of OpenHackWindow(options, error):
// - Opens the display options.display, or without one the display DISPLAY
//   names. Adopts window options.windowId or, for --root, the screen's root
//   window; otherwise creates a 1024 x 768 window titled "Nocteva" that takes
//   key presses and the close button.
// - An adopted window keeps its own visual, and the hack selects only
//   StructureNotifyMask on it (its size and its end), never input that
//   belongs to the window's owner.
// - Needs a GLX visual in RGBA mode: the adopted window's own, or, for its
//   own window, one with double buffering and a 16-bit depth buffer.
// - On any failure returns null with a one-line reason in error, having
//   released whatever it had acquired.
// The destructor releases the context, the window and colormap it created,
// the visual and the display, in reverse order of acquisition. X errors are
// recorded, never fatal (XErrorsAbout), so a window that vanishes ends the
// hack cleanly.
#pragma once

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "x11/hack_options.h"

// Holders of the X and GLX resources, each released by its destructor.
struct DisplayConnection {
  Display* display = nullptr;
  ~DisplayConnection();
};

struct VisualInfoHolder {
  XVisualInfo* info = nullptr;
  ~VisualInfoHolder();
};

struct ColormapHolder {
  Display* display = nullptr;
  Colormap colormap = 0;
  ~ColormapHolder();
};

struct CreatedWindow {
  Display* display = nullptr;
  Window window = 0;
  ~CreatedWindow();
};

struct GlxContextHolder {
  Display* display = nullptr;
  GLXContext context = nullptr;
  ~GlxContextHolder();
};

class HackWindow {
 public:
  Display* display() const { return connection_.display; }
  Window window() const { return window_; }
  bool ownWindow() const { return created_.window != 0; }
  bool doubleBuffered() const { return doubleBuffered_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Atom deleteWindowAtom() const { return deleteWindow_; }

  // Records the size a ConfigureNotify reported.
  void SetSize(int width, int height);

  // Shows the frame drawn: a buffer swap, or a flush for a single-buffered
  // visual.
  void Show();

 private:
  friend std::unique_ptr<HackWindow> OpenHackWindow(const HackOptions& options,
                                                    std::string* error);

  // Declared in the order of acquisition, so destruction runs in reverse.
  DisplayConnection connection_;
  VisualInfoHolder visual_;
  ColormapHolder colormap_;
  CreatedWindow created_;
  GlxContextHolder context_;

  Window window_ = 0;
  bool doubleBuffered_ = false;
  int width_ = 0;
  int height_ = 0;
  Atom deleteWindow_ = 0;
};

std::unique_ptr<HackWindow> OpenHackWindow(const HackOptions& options,
                                           std::string* error);

// The number of X errors about window since the previous call for the same
// window, then cleared; a call for another window starts watching that one
// and returns 0. Used to notice that an adopted window has been destroyed.
int XErrorsAbout(Window window);
