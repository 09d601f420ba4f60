// The hack's window and frame loop on a real X server (the DISPLAY that
// tools/x11 tests start, an Xvfb): a window made here is adopted and drawn
// into; its new size gives a new viewport and projection; its destruction,
// SIGTERM, Escape and the close button end the loop; the program ends by the
// stop signal it received; the frame rate shows in the lower-left corner;
// and frames allocate nothing.
// GoogleTest comes before Xlib, whose macros None and Bool would clash
// with its names.
#include <gtest/gtest.h>
// clang-format off
#include <GL/gl.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
// clang-format on
#include <signal.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "own_code_allocations.h"
#include "x11_hack_loop.h"
#include "x11_hack_program.h"
#include "x11_hack_window.h"
#include "x11_stop_signals.h"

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
    ASSERT_TRUE(loop.Step());
    const std::vector<uint8_t> pixels = WindowRgb(kWidth, kHeight);
    // The net has no red; the text is white. Rows are top first here.
    int redLowerLeft = 0;
    int redElsewhere = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (pixels[(static_cast<size_t>(y) * kWidth + x) * 3] > 0) {
          (x < 200 && y >= kHeight - 60 ? redLowerLeft : redElsewhere) += 1;
        }
      }
    }
    EXPECT_EQ(redElsewhere, 0);
    if (fps) {
      EXPECT_GT(redLowerLeft, 20);
    } else {
      EXPECT_EQ(redLowerLeft, 0);
    }
  }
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
