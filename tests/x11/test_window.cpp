// x11_test_window: the windows the end-to-end scripts hand to nocteva, as a
// daemon would.
//   x11_test_window create WIDTH HEIGHT   maps a top-level window of the
//       default visual at (0, 0), prints its id (0x hexadecimal) on a line of
//       its own and keeps it until a signal ends the program: the server
//       then destroys the window.
//   x11_test_window close ID              sends window ID the close button's
//       message (WM_PROTOCOLS / WM_DELETE_WINDOW), as a window manager does.
// Exit code 0 on success, 1 with a message on stderr otherwise.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int Create(Display* display, int width, int height) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(
      display, RootWindow(display, screen), 0, 0, width, height, 0,
      WhitePixel(display, screen), WhitePixel(display, screen));
  XStoreName(display, window, "nocteva test window");
  // Key and button presses go to this owner, as to the daemon.
  XSelectInput(display, window,
               KeyPressMask | ButtonPressMask | StructureNotifyMask);
  XMapWindow(display, window);
  XEvent event;
  do {
    XWindowEvent(display, window, StructureNotifyMask, &event);
  } while (event.type != MapNotify);
  std::printf("0x%lx\n", static_cast<unsigned long>(window));
  std::fflush(stdout);

  // Holds the window, reading its events, until a signal ends the program;
  // the server then destroys the window with the connection.
  for (;;) {
    XNextEvent(display, &event);
  }
}

int Close(Display* display, Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  if (!XSendEvent(display, window, False, NoEventMask, &event)) {
    std::fprintf(stderr, "x11_test_window: cannot send to 0x%lx\n",
                 static_cast<unsigned long>(window));
    return 1;
  }
  XSync(display, False);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x11_test_window: no display\n");
    return 1;
  }
  int code = 1;
  if (argc == 4 && std::strcmp(argv[1], "create") == 0) {
    code = Create(display, std::atoi(argv[2]), std::atoi(argv[3]));
  } else if (argc == 3 && std::strcmp(argv[1], "close") == 0) {
    code = Close(display, std::strtoul(argv[2], nullptr, 0));
  } else {
    std::fprintf(stderr,
                 "usage: x11_test_window create WIDTH HEIGHT | close ID\n");
  }
  XCloseDisplay(display);
  return code;
}
