// OpenHackWindow: display, window (adopted or created), visual and GLX
// context of the hack, and the X error handlers that keep it alive.
#include "x11/x11_hack_window.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

#include "core/renderer_settings.h"

namespace {

// X errors since the last look: how many named the window being watched.
// Xlib calls the handler from inside the call that met the error.
struct XErrorLog {
  Window watched = 0;
  int aboutWatched = 0;
  bool reportedOther = false;
};

// A global, because Xlib hands its error handler no pointer of the caller's.
XErrorLog errorLog;

// Replaces Xlib's default handler, which would end the process on an error; Xlib ignores the value
// returned.
int RecordXError(Display* display, XErrorEvent* event) {
  if (event->resourceid == errorLog.watched) {
    ++errorLog.aboutWatched;
    return 0;
  }
  // Any other error is reported once; it does not end the hack.
  if (!errorLog.reportedOther) {
    char text[128] = {};
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "nocteva: X error: %s (request %d)\n", text,
                 event->request_code);
    errorLog.reportedOther = true;
  }
  return 0;
}

// Xlib ends the process when this returns, so it says why first.
int ReportLostConnection(Display*) {
  std::fprintf(stderr, "nocteva: lost the connection to the X server\n");
  // _Exit skips atexit handlers and static destructors, which might otherwise use the dead
  // connection; stderr is unbuffered, so the message is already out.
  std::_Exit(1);
}

std::string WindowIdText(Window window) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", static_cast<unsigned long>(window));
  return text;
}

bool IsRgbaGlxVisual(Display* display, XVisualInfo* info) {
  int useGl = 0;
  int rgba = 0;
  return glXGetConfig(display, info, GLX_USE_GL, &useGl) == 0 && useGl &&
         glXGetConfig(display, info, GLX_RGBA, &rgba) == 0 && rgba;
}

}  // namespace

// The other holders that keep a display pointer use it in their destructors, so the connection has
// to be closed after they are gone.
DisplayConnection::~DisplayConnection() {
  if (display != nullptr) {
    XCloseDisplay(display);
  }
}

VisualInfoHolder::~VisualInfoHolder() {
  if (info != nullptr) {
    XFree(info);
  }
}

ColormapHolder::~ColormapHolder() {
  if (colormap != 0) {
    XFreeColormap(display, colormap);
  }
}

// The window is nonzero only when OpenHackWindow created it, so an adopted window or the root
// window outlives the hack.
CreatedWindow::~CreatedWindow() {
  if (window != 0) {
    XDestroyWindow(display, window);
    XSync(display, False);
  }
}

GlxContextHolder::~GlxContextHolder() {
  if (context != nullptr) {
    // A context that is still current would be destroyed only once it is released, so it is
    // released first.
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, context);
  }
}

void HackWindow::SetSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void HackWindow::Show() {
  if (doubleBuffered_) {
    glXSwapBuffers(connection_.display, window_);
  } else {
    glFlush();
  }
}

// The first call for a window starts the watch and returns 0; later calls return the count since
// the previous one and clear it, so two errors give 2, then 0. Changing windows drops the old
// count. Errors arrive asynchronously, so only an XSync beforehand makes the count complete.
int XErrorsAbout(Window window) {
  if (errorLog.watched != window) {
    errorLog.watched = window;
    errorLog.aboutWatched = 0;
    return 0;
  }
  const int count = errorLog.aboutWatched;
  errorLog.aboutWatched = 0;
  return count;
}

std::unique_ptr<HackWindow> OpenHackWindow(const HackOptions& options,
                                           std::string* error) {
  // The holders inside hack are filled as soon as their resources exist, so an early return below
  // frees just what was obtained so far.
  std::unique_ptr<HackWindow> hack(new HackWindow());
  const char* displayName = XDisplayName(options.display);
  hack->connection_.display = XOpenDisplay(options.display);
  Display* display = hack->connection_.display;
  if (display == nullptr) {
    *error = std::string("cannot open display \"") + displayName + "\"";
    if (displayName[0] == '\0') {
      *error += " (DISPLAY is not set)";
    }
    return nullptr;
  }
  XSetErrorHandler(RecordXError);
  XSetIOErrorHandler(ReportLostConnection);

  int errorBase = 0;
  int eventBase = 0;
  const bool haveGlx = glXQueryExtension(display, &errorBase, &eventBase);
  const int screen = DefaultScreen(display);

  if (options.target == HackTarget::kOwnWindow) {
    if (!haveGlx) {
      *error = "no GLX visual: the display has no GLX extension";
      return nullptr;
    }
    int attributes[] = {GLX_RGBA,
                        GLX_DOUBLEBUFFER,
                        GLX_RED_SIZE,
                        1,
                        GLX_GREEN_SIZE,
                        1,
                        GLX_BLUE_SIZE,
                        1,
                        GLX_DEPTH_SIZE,
                        16,
                        None};
    hack->visual_.info = glXChooseVisual(display, screen, attributes);
    if (hack->visual_.info == nullptr) {
      *error = "no GLX visual with RGBA, double buffering and a depth buffer";
      return nullptr;
    }
    XVisualInfo* info = hack->visual_.info;
    const Window root = RootWindow(display, screen);
    // The chosen visual may differ from the root's, whose colormap would then not fit, so the
    // window gets one made for its own visual.
    hack->colormap_.display = display;
    hack->colormap_.colormap =
        XCreateColormap(display, root, info->visual, AllocNone);

    XSetWindowAttributes attributesSet{};
    attributesSet.colormap = hack->colormap_.colormap;
    attributesSet.background_pixel = BlackPixel(display, screen);
    // Without an explicit border pixel the window would take over the root's border, and creation
    // fails with BadMatch when the depths differ.
    attributesSet.border_pixel = 0;
    attributesSet.event_mask = KeyPressMask | StructureNotifyMask;
    const int width = RendererSettings::width;
    const int height = RendererSettings::height;
    hack->created_.display = display;
    hack->created_.window = XCreateWindow(
        display, root, 0, 0, width, height, 0, info->depth, InputOutput,
        info->visual, CWColormap | CWBackPixel | CWBorderPixel | CWEventMask,
        &attributesSet);
    hack->window_ = hack->created_.window;
    XStoreName(display, hack->window_, "Nocteva");
    XClassHint classHint{};
    char className[] = "nocteva";
    classHint.res_name = className;
    classHint.res_class = className;
    XSetClassHint(display, hack->window_, &classHint);
    hack->deleteWindow_ = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // Makes the window manager's close button send a ClientMessage, which HackLoop compares with
    // this atom, instead of cutting the connection.
    XSetWMProtocols(display, hack->window_, &hack->deleteWindow_, 1);
    XMapWindow(display, hack->window_);
    hack->SetSize(width, height);
    hack->doubleBuffered_ = true;
  } else {
    const Window window = options.target == HackTarget::kRoot
                              ? RootWindow(display, screen)
                              : static_cast<Window>(options.windowId);
    XWindowAttributes attributes{};
    // Starts the watch before the first request that names the window: a BadWindow for a wrong id
    // is then counted silently by RecordXError, and the caller gets one reason in error instead of
    // an extra X error line.
    XErrorsAbout(window);
    if (!XGetWindowAttributes(display, window, &attributes)) {
      *error = WindowIdText(window) + " is not a window";
      return nullptr;
    }
    // Tested only after the window lookup, so that a wrong id is reported as such even on a
    // display without GLX.
    if (!haveGlx) {
      *error = "no GLX visual for window " + WindowIdText(window) +
               ": the display has no GLX extension";
      return nullptr;
    }
    XVisualInfo wanted{};
    // An existing window's visual cannot be changed, so the context must be made for that one; its
    // id and screen together pick it out.
    wanted.visualid = XVisualIDFromVisual(attributes.visual);
    wanted.screen = XScreenNumberOfScreen(attributes.screen);
    int count = 0;
    hack->visual_.info = XGetVisualInfo(
        display, VisualIDMask | VisualScreenMask, &wanted, &count);
    if (hack->visual_.info == nullptr ||
        !IsRgbaGlxVisual(display, hack->visual_.info)) {
      *error = "no GLX visual: the visual of window " + WindowIdText(window) +
               " cannot draw RGBA OpenGL";
      return nullptr;
    }
    // Stays 0 if the query fails, and Show() then flushes instead of swapping.
    int doubleBuffer = 0;
    glXGetConfig(display, hack->visual_.info, GLX_DOUBLEBUFFER, &doubleBuffer);
    hack->doubleBuffered_ = doubleBuffer != 0;
    // Only the window's own size and end: its input stays with its owner.
    XSelectInput(display, window, StructureNotifyMask);
    hack->window_ = window;
    hack->SetSize(attributes.width, attributes.height);
  }

  hack->context_.display = display;
  hack->context_.context =
      glXCreateContext(display, hack->visual_.info, nullptr, True);
  if (hack->context_.context == nullptr) {
    *error =
        "cannot create a GLX context for window " + WindowIdText(hack->window_);
    return nullptr;
  }
  if (!glXMakeCurrent(display, hack->window_, hack->context_.context)) {
    *error = "cannot make the GLX context current on window " +
             WindowIdText(hack->window_);
    return nullptr;
  }
  // Waits until the server has handled the requests so far, so that their errors have reached
  // RecordXError before the count is read. For an adopted window that count covers the setup since
  // its attributes were asked for.
  XSync(display, False);
  if (XErrorsAbout(hack->window_) > 0) {
    *error = WindowIdText(hack->window_) + " vanished while it was set up";
    return nullptr;
  }
  return hack;
}
