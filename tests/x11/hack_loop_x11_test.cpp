// The hack's window and frame loop on a real X server (the DISPLAY that
// tools/x11 tests start, an Xvfb): a window made here is adopted and drawn
// into; its new size gives a new viewport and projection; its destruction,
// SIGTERM, Escape and the close button end the loop; the program ends by the
// stop signal it received; the frame rate shows in the lower-left corner,
// over the net in every frame, in the font's own glyphs as Xft draws them,
// and its overlay puts back the GL state it found; and frames allocate
// nothing.
// GoogleTest comes before Xlib, whose macros None and Bool would clash
// with its names.
#include <gtest/gtest.h>
// clang-format off
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/Xft/Xft.h>
// clang-format on
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/net_scene.h"
#include "own_code_allocations.h"
#include "x11/hack_program.h"
#include "x11/stop_signals.h"
#include "x11/x11_fps_overlay.h"
#include "x11/x11_hack_loop.h"
#include "x11/x11_hack_window.h"

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 192;

// The test's own connection, which plays the window's owner (the daemon).
class OwnerConnection {
 public:
  OwnerConnection() : display_(XOpenDisplay(nullptr)) {}
  ~OwnerConnection() {
    if (display_ != nullptr) {
      XCloseDisplay(display_);
    }
  }
  Display* get() const { return display_; }

  // A mapped top-level window of the default visual; the owner takes its
  // key and button presses, as the daemon does with its window.
  Window CreateWindow(int width, int height) {
    const int screen = DefaultScreen(display_);
    const Window window = XCreateSimpleWindow(
        display_, RootWindow(display_, screen), 0, 0, width, height, 0,
        WhitePixel(display_, screen), WhitePixel(display_, screen));
    XSelectInput(display_, window,
                 KeyPressMask | ButtonPressMask | StructureNotifyMask);
    XMapWindow(display_, window);
    XEvent event;
    do {
      XWindowEvent(display_, window, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
    return window;
  }

 private:
  Display* display_;
};

class HackLoopX11 : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(owner_.get(), nullptr) << "no X display (DISPLAY unset?)";
    window_ = owner_.CreateWindow(kWidth, kHeight);
  }

  std::unique_ptr<HackWindow> Adopt(int32_t delay = 1000, bool fps = false) {
    HackOptions options;
    options.target = HackTarget::kWindowId;
    options.windowId = static_cast<uint32_t>(window_);
    options.delayMicroseconds = delay;
    options.showFps = fps;
    options_ = options;
    std::string error;
    std::unique_ptr<HackWindow> hack = OpenHackWindow(options, &error);
    EXPECT_TRUE(hack) << error;
    return hack;
  }

  // Runs frames until done() holds or the loop ends; false when neither
  // happened within 500 frames.
  template <typename Done>
  static bool RunUntil(HackLoop& loop, Done done) {
    for (int frame = 0; frame < 500; ++frame) {
      if (done()) {
        return true;
      }
      if (!loop.Step() || !loop.Wait()) {
        return true;
      }
    }
    return done();
  }

  // What the window shows, read by its owner: r, g, b per pixel, top row
  // first.
  std::vector<uint8_t> WindowRgb(int width, int height) {
    XImage* image = XGetImage(owner_.get(), window_, 0, 0, width, height,
                              AllPlanes, ZPixmap);
    std::vector<uint8_t> pixels;
    if (image == nullptr) {
      ADD_FAILURE() << "XGetImage of the window failed";
      return pixels;
    }
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        pixels.push_back(static_cast<uint8_t>((pixel & image->red_mask) >> 16));
        pixels.push_back(
            static_cast<uint8_t>((pixel & image->green_mask) >> 8));
        pixels.push_back(static_cast<uint8_t>(pixel & image->blue_mask));
      }
    }
    XDestroyImage(image);
    return pixels;
  }

  OwnerConnection owner_;
  Window window_ = 0;
  HackOptions options_;
};

TEST_F(HackLoopX11, AdoptsTheWindowWithItsSizeAndTakesNoneOfItsInput) {
  std::unique_ptr<HackWindow> hack = Adopt();
  ASSERT_TRUE(hack);
  EXPECT_EQ(hack->window(), window_);
  EXPECT_FALSE(hack->ownWindow());
  EXPECT_EQ(hack->width(), kWidth);
  EXPECT_EQ(hack->height(), kHeight);

  // The hack's connection selects only the window's structure events; the
  // owner's selection of key and button presses is untouched.
  XWindowAttributes seen{};
  ASSERT_TRUE(XGetWindowAttributes(hack->display(), window_, &seen));
  EXPECT_EQ(seen.your_event_mask, StructureNotifyMask);
  EXPECT_EQ(seen.all_event_masks & (KeyPressMask | ButtonPressMask),
            KeyPressMask | ButtonPressMask);

  HackLoop loop(*hack, options_);
  ASSERT_TRUE(loop.Step());
  GLint viewport[4] = {};
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[2], kWidth);
  EXPECT_EQ(viewport[3], kHeight);
  // Something of the net is drawn into the window.
  const std::vector<uint8_t> pixels = WindowRgb(kWidth, kHeight);
  int lit = 0;
  for (size_t i = 0; i < pixels.size(); i += 3) {
    lit += pixels[i + 2] > 0 ? 1 : 0;
  }
  EXPECT_GT(lit, kWidth * kHeight / 100);
}

TEST_F(HackLoopX11, NewWindowSizeGivesNewViewportAndKeepsTheAspect) {
  std::unique_ptr<HackWindow> hack = Adopt();
  ASSERT_TRUE(hack);
  HackLoop loop(*hack, options_);
  ASSERT_TRUE(loop.Step());

  const struct {
    int width;
    int height;
  } sizes[] = {{512, 192}, {200, 400}, {640, 480}, {300, 1}};
  for (const auto& size : sizes) {
    SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
    XResizeWindow(owner_.get(), window_, size.width, size.height);
    XSync(owner_.get(), False);
    ASSERT_TRUE(RunUntil(loop, [&] {
      return hack->width() == size.width && hack->height() == size.height;
    }));
    ASSERT_TRUE(loop.Step()) << "the loop ended on a resize";
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], size.width);
    EXPECT_EQ(viewport[3], size.height);
    // x scale / y scale of a perspective projection is height / width: a
    // circle of the net stays a circle.
    GLfloat projection[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    EXPECT_NEAR(projection[0] / projection[5],
                static_cast<double>(size.height) / size.width, 1e-5);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
  }
}

TEST_F(HackLoopX11, DestroyedWindowEndsTheLoop) {
  std::unique_ptr<HackWindow> hack = Adopt();
  ASSERT_TRUE(hack);
  HackLoop loop(*hack, options_);
  ASSERT_TRUE(loop.Step());
  XDestroyWindow(owner_.get(), window_);
  XSync(owner_.get(), False);
  EXPECT_TRUE(RunUntil(loop, [] { return false; }));
  EXPECT_EQ(loop.End(), HackEnd::kWindowGone);
}

TEST_F(HackLoopX11, SigtermEndsALongPauseAtOnce) {
  // In a child process: the stop flag, once set, stays set for the process.
  // The child starts afresh (threadsafe style), not as a fork of a process
  // whose GL driver runs threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CatchStopSignals();
        std::unique_ptr<HackWindow> hack = Adopt(10000000);
        HackLoop loop(*hack, options_);
        const bool drew = loop.Step();
        // Blocked while drawing: the signal waits for the pause.
        kill(getpid(), SIGTERM);
        const bool stillDrawing = loop.Step();
        const bool waited = loop.Wait();
        _exit(drew && stillDrawing && !waited &&
                      loop.End() == HackEnd::kStopSignal
                  ? 0
                  : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST_F(HackLoopX11, ProgramEndsByTheStopSignalItReceived) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const std::string id = std::to_string(window_);
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
    const auto runUntilTheSignal = [&] {
      // Caught and blocked first, the signal waits for the hack's first
      // pause, after a frame has been drawn.
      CatchStopSignals();
      kill(getpid(), signal);
      const char* argv[] = {"nocteva", "--window-id", id.c_str(), nullptr};
      const int code = RunHack(3, const_cast<char**>(argv));
      // Returning at all, with any code, is the fault.
      _exit(100 + code);
    };
    EXPECT_EXIT(runUntilTheSignal(), testing::KilledBySignal(signal), "");
  }
}

TEST_F(HackLoopX11, OwnWindowIsNamedAndEndsOnEscapeOrTheCloseButton) {
  for (const bool byEscape : {true, false}) {
    SCOPED_TRACE(byEscape ? "Escape" : "close button");
    HackOptions options;
    std::string error;
    std::unique_ptr<HackWindow> hack = OpenHackWindow(options, &error);
    ASSERT_TRUE(hack) << error;
    EXPECT_TRUE(hack->ownWindow());
    EXPECT_EQ(hack->width(), 1024);
    EXPECT_EQ(hack->height(), 768);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(owner_.get(), hack->window(), &name));
    EXPECT_STREQ(name, "Nocteva");
    XFree(name);

    HackLoop loop(*hack, options);
    ASSERT_TRUE(loop.Step());
    XEvent event{};
    if (byEscape) {
      event.xkey.type = KeyPress;
      event.xkey.window = hack->window();
      event.xkey.keycode = XKeysymToKeycode(owner_.get(), XK_Escape);
      XSendEvent(owner_.get(), hack->window(), False, KeyPressMask, &event);
    } else {
      event.xclient.type = ClientMessage;
      event.xclient.window = hack->window();
      event.xclient.message_type =
          XInternAtom(owner_.get(), "WM_PROTOCOLS", False);
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(
          XInternAtom(owner_.get(), "WM_DELETE_WINDOW", False));
      XSendEvent(owner_.get(), hack->window(), False, NoEventMask, &event);
    }
    XSync(owner_.get(), False);
    EXPECT_TRUE(RunUntil(loop, [] { return false; }));
    EXPECT_EQ(loop.End(), HackEnd::kClosed);
  }
}

TEST_F(HackLoopX11, FrameRateShowsInTheLowerLeftCornerOnlyWhenAsked) {
  for (const bool fps : {false, true}) {
    SCOPED_TRACE(fps ? "--fps" : "no --fps");
    std::unique_ptr<HackWindow> hack = Adopt(1000, fps);
    ASSERT_TRUE(hack);
    HackLoop loop(*hack, options_);
    // Every frame, not only the first, shows the net with the text over it.
    for (int frame = 1; frame <= 5; ++frame) {
      SCOPED_TRACE(testing::Message() << "frame " << frame);
      ASSERT_TRUE(loop.Step());
      const std::vector<uint8_t> pixels = WindowRgb(kWidth, kHeight);
      // The net has no red; the text is white. Rows are top first here.
      int redLowerLeft = 0;
      int redElsewhere = 0;
      int netElsewhere = 0;
      for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
          const uint8_t* rgb =
              &pixels[(static_cast<size_t>(y) * kWidth + x) * 3];
          const bool lowerLeft = x < 200 && y >= kHeight - 60;
          if (rgb[0] > 0) {
            (lowerLeft ? redLowerLeft : redElsewhere) += 1;
          } else if (rgb[2] > 0 && !lowerLeft) {
            ++netElsewhere;
          }
        }
      }
      EXPECT_EQ(redElsewhere, 0);
      EXPECT_GT(netElsewhere, kWidth * kHeight / 100);
      if (fps) {
        EXPECT_GT(redLowerLeft, 20);
      } else {
        EXPECT_EQ(redLowerLeft, 0);
      }
      ASSERT_TRUE(loop.Wait());
    }
  }
}

// What the GL context's colour buffer holds, bottom row first.
std::vector<uint8_t> GlRgb() {
  std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The GL state that a drawing step may change, by name: what the overlay
// must leave as it found it.
std::map<std::string, std::vector<double>> GlState() {
  std::map<std::string, std::vector<double>> state;
  const auto floats = [&](const char* name, GLenum what, int count) {
    GLfloat values[16] = {};
    glGetFloatv(what, values);
    state[name].assign(values, values + count);
  };
  for (const auto& cap : {std::make_pair("blend", GL_BLEND),
                          std::make_pair("depth test", GL_DEPTH_TEST),
                          std::make_pair("texture 2D", GL_TEXTURE_2D),
                          std::make_pair("cull face", GL_CULL_FACE),
                          std::make_pair("lighting", GL_LIGHTING)}) {
    state[cap.first] = {glIsEnabled(cap.second) ? 1.0 : 0.0};
  }
  floats("blend source", GL_BLEND_SRC, 1);
  floats("blend destination", GL_BLEND_DST, 1);
  floats("depth mask", GL_DEPTH_WRITEMASK, 1);
  floats("polygon mode", GL_POLYGON_MODE, 2);
  floats("matrix mode", GL_MATRIX_MODE, 1);
  floats("modelview matrix", GL_MODELVIEW_MATRIX, 16);
  floats("projection matrix", GL_PROJECTION_MATRIX, 16);
  floats("modelview stack depth", GL_MODELVIEW_STACK_DEPTH, 1);
  floats("projection stack depth", GL_PROJECTION_STACK_DEPTH, 1);
  floats("attribute stack depth", GL_ATTRIB_STACK_DEPTH, 1);
  floats("bound texture", GL_TEXTURE_BINDING_2D, 1);
  floats("current colour", GL_CURRENT_COLOR, 4);
  floats("viewport", GL_VIEWPORT, 4);
  GLint mode = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
  state["texture environment"] = {static_cast<double>(mode)};
  return state;
}

// The entries of two states that differ, as "name: before -> after; ".
std::string StateChanges(
    const std::map<std::string, std::vector<double>>& before,
    const std::map<std::string, std::vector<double>>& after) {
  std::string changes;
  for (const auto& entry : before) {
    const std::vector<double>& now = after.at(entry.first);
    if (now != entry.second) {
      changes += entry.first + ": " + testing::PrintToString(entry.second) +
                 " -> " + testing::PrintToString(now) + "; ";
    }
  }
  return changes;
}

TEST_F(HackLoopX11, FrameRateOverlayLeavesTheGlStateAndTheNextNetAsTheyWere) {
  std::unique_ptr<HackWindow> hack = Adopt();
  ASSERT_TRUE(hack);
  HackLoop loop(*hack, options_);
  ASSERT_TRUE(loop.Step());
  FpsOverlay overlay(hack->display());

  // The next frame's net is the picture it would be without the overlay
  // before it. (The text ends in a glyph whose first texel is blank: with
  // the overlay's texture left on, the lines would take its alpha.)
  DrawNetScene(7.5f);
  const std::vector<uint8_t> net = GlRgb();
  overlay.Draw("FPS: 60.0", 9, kWidth, kHeight);
  DrawNetScene(7.5f);
  const std::vector<uint8_t> netAfterTheOverlay = GlRgb();
  const auto lit = [](const std::vector<uint8_t>& rgb) {
    return std::count_if(rgb.begin(), rgb.end(),
                         [](uint8_t v) { return v > 0; });
  };
  EXPECT_GT(lit(net), kWidth * kHeight / 100);
  EXPECT_TRUE(netAfterTheOverlay == net)
      << "the net drawn after the overlay differs from the net before it; lit "
         "channels before "
      << lit(net) << ", after " << lit(netAfterTheOverlay);

  GLuint texture = 0;
  glGenTextures(1, &texture);
  for (const bool otherState : {false, true}) {
    // As the net's frame leaves it, and a state that differs from that in
    // all the overlay touches.
    SCOPED_TRACE(otherState ? "another state" : "after the net's frame");
    if (otherState) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_ONE, GL_ONE);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, texture);
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
      glColor4f(0.0f, 0.1f, 0.2f, 0.5f);
      glDepthMask(GL_FALSE);
      glTranslatef(1.0f, 2.0f, 3.0f);
      glMatrixMode(GL_PROJECTION);
    }
    const std::map<std::string, std::vector<double>> before = GlState();
    overlay.Draw("FPS: 60.0", 9, kWidth, kHeight);
    EXPECT_EQ(StateChanges(before, GlState()), "");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  glDeleteTextures(1, &texture);
}

// The overlay's text as the font draws it: the same string drawn by Xft, in
// the font the overlay names, white on black at the overlay's place (its
// pen kOverlayMargin pixels from the left edge, its line that far from the
// bottom), matches the overlay's within a pixel: every pixel at least 3/4
// lit in one has a pixel at least 1/4 lit within one pixel of it in the
// other. That holds through the two renderers' own hinting, and fails for
// glyphs upside down, shifted, cut, or with pixels of their neighbours.
TEST_F(HackLoopX11, FrameRateTextIsTheFontsOwnGlyphs) {
  constexpr int kOverlayMargin = 10;
  std::unique_ptr<HackWindow> hack = Adopt();
  ASSERT_TRUE(hack);
  // The loop sets the viewport for the window.
  HackLoop loop(*hack, options_);
  FpsOverlay overlay(hack->display());

  Display* display = owner_.get();
  const int screen = DefaultScreen(display);
  Visual* visual = DefaultVisual(display, screen);
  const Colormap colormap = DefaultColormap(display, screen);
  // Xft keeps a closed font and its glyphs on the server until the display
  // closes, and frees them there after libXrender has forgotten the display:
  // libXrender then records it again, and a later connection at the same
  // address inherits that stale record (its requests go out under a wrong
  // opcode). With the display's own defaults and no closed font kept, the
  // font and its glyphs go at XftFontClose.
  FcPattern* defaults = FcPatternCreate();
  XftDefaultSubstitute(display, screen, defaults);
  FcPatternAddInteger(defaults, XFT_MAX_UNREF_FONTS, 0);
  XftDefaultSet(display, defaults);
  XftFont* font = XftFontOpenName(display, screen, "monospace:bold:size=18");
  ASSERT_NE(font, nullptr);
  const Pixmap pixmap = XCreatePixmap(display, window_, kWidth, kHeight,
                                      DefaultDepth(display, screen));
  XftDraw* draw = XftDrawCreate(display, pixmap, visual, colormap);
  XRenderColor blackValue = {0, 0, 0, 0xffff};
  XRenderColor whiteValue = {0xffff, 0xffff, 0xffff, 0xffff};
  XftColor black{};
  XftColor white{};
  XftColorAllocValue(display, visual, colormap, &blackValue, &black);
  XftColorAllocValue(display, visual, colormap, &whiteValue, &white);

  // Every glyph of the overlay, 20 to a line, and the text it shows.
  std::vector<std::string> texts = {"FPS: 60.0"};
  for (int c = 32; c <= 126; c += 20) {
    std::string text;
    for (int k = c; k < c + 20 && k <= 126; ++k) {
      text += static_cast<char>(k);
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE("\"" + text + "\"");
    const int length = static_cast<int>(text.size());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    overlay.Draw(text.c_str(), length, kWidth, kHeight);
    const std::vector<uint8_t> drawn = GlRgb();

    XftDrawRect(draw, &black, 0, 0, kWidth, kHeight);
    XftDrawString8(draw, &white, font, kOverlayMargin,
                   kHeight - kOverlayMargin - font->descent,
                   reinterpret_cast<const FcChar8*>(text.c_str()), length);
    XImage* image =
        XGetImage(display, pixmap, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    // The green of each, top row first (a pixmap's image has no colour
    // masks: the visual's are used); outside the picture unlit.
    const auto overlayAt = [&](int x, int y) -> int {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
      return drawn[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 3 + 1];
    };
    const auto fontAt = [&](int x, int y) -> int {
      if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0;
      return static_cast<int>((XGetPixel(image, x, y) & visual->green_mask) >>
                              8);
    };
    int overlayLit = 0;
    int fontLit = 0;
    std::string unmatched;
    int unmatchedCount = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        for (const bool ofOverlay : {true, false}) {
          const int value = ofOverlay ? overlayAt(x, y) : fontAt(x, y);
          if (value < 192) {
            continue;
          }
          (ofOverlay ? overlayLit : fontLit) += 1;
          int nearest = 0;
          for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
              nearest =
                  std::max(nearest, ofOverlay ? fontAt(x + dx, y + dy)
                                              : overlayAt(x + dx, y + dy));
            }
          }
          if (nearest < 64) {
            if (++unmatchedCount <= 10) {
              unmatched += testing::PrintToString(std::make_pair(x, y)) +
                           (ofOverlay ? " overlay only; " : " font only; ");
            }
          }
        }
      }
    }
    XDestroyImage(image);
    EXPECT_GT(fontLit, 20 * length) << "the font drew nearly nothing";
    EXPECT_GT(overlayLit, fontLit * 3 / 4);
    EXPECT_EQ(unmatchedCount, 0)
        << "first at (x, y from the top): " << unmatched;
  }
  XftColorFree(display, visual, colormap, &white);
  XftColorFree(display, visual, colormap, &black);
  XftDrawDestroy(draw);
  XFreePixmap(display, pixmap);
  XftFontClose(display, font);
}

TEST_F(HackLoopX11, FramesAllocateNothing) {
  for (const bool fps : {false, true}) {
    SCOPED_TRACE(fps ? "--fps" : "no --fps");
    std::unique_ptr<HackWindow> hack = Adopt(0, fps);
    ASSERT_TRUE(hack);
    HackLoop loop(*hack, options_);
    for (int frame = 0; frame < 5; ++frame) {
      ASSERT_TRUE(loop.Step() && loop.Wait());
    }
    // A resize in between: the new projection allocates nothing either.
    XResizeWindow(owner_.get(), window_, kWidth + 10, kHeight + 10);
    XSync(owner_.get(), False);
    const size_t before = own_code_allocations::Count();
    bool running = true;
    for (int frame = 0; frame < 300 && running; ++frame) {
      running = loop.Step() && loop.Wait();
    }
    const size_t after = own_code_allocations::Count();
    EXPECT_TRUE(running);
    EXPECT_EQ(hack->width(), kWidth + 10);
    EXPECT_EQ(after - before, 0u);
    XResizeWindow(owner_.get(), window_, kWidth, kHeight);
    XSync(owner_.get(), False);
  }
}

}  // namespace
