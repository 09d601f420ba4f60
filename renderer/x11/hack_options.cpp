// ParseHackOptions: the hack's options, each with one or two leading dashes.
#include "x11/hack_options.h"

#include <cstring>

const char kHackUsage[] =
    "usage: nocteva [--window | --window-id ID | --root] [--display NAME] "
    "[--delay MICROSECONDS] [--fps] [--help]";

const char kHackHelp[] =
    "\n"
    "The Nocteva net, a rotating wire sphere, as an XScreenSaver hack.\n"
    "\n"
    "  --window            draw in a 1024 x 768 window of its own titled\n"
    "                      \"Nocteva\", which Escape closes (the default)\n"
    "  --window-id ID      draw in the X window ID (decimal or 0x hexadecimal)\n"
    "  --root              draw on the screen's root window\n"
    "  --display NAME      the X display to use (default: $DISPLAY)\n"
    "  --delay MICROSECONDS  the pause between frames, 0 to 10000000\n"
    "                      (default 20000)\n"
    "  --fps               show the frame rate in the lower-left corner\n"
    "  --help              print this help and exit\n"
    "\n"
    "Each option may be given with one dash too (-root). A window named by\n"
    "XSCREENSAVER_WINDOW, as the XScreenSaver daemon sets it, wins over\n"
    "--window, --window-id and --root. SIGTERM or SIGINT ends the hack.\n";

namespace {

// The largest value that fits the uint32_t an id is returned in, so the cast in ParseWindowId
// loses nothing.
constexpr uint64_t kMaxWindowId = 0xFFFFFFFFu;
constexpr uint64_t kMaxDelay = 10000000;

// Reads digits of the given base up to the end of text; false when there are
// none, when any other character follows, or when the value passes limit.
bool ParseUnsigned(const char* text, int base, uint64_t limit,
                   uint64_t* value) {
  // Without this test an empty text would pass as 0. A bare "0x" also ends here, since its prefix
  // is already skipped.
  if (*text == '\0') {
    return false;
  }
  uint64_t result = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    int digit = 0;
    if (*p >= '0' && *p <= '9') {
      digit = *p - '0';
    } else if (base == 16 && *p >= 'a' && *p <= 'f') {
      digit = *p - 'a' + 10;
    } else if (base == 16 && *p >= 'A' && *p <= 'F') {
      digit = *p - 'A' + 10;
    } else {
      return false;
    }
    // The limit is tested after each digit, so result is at most 0xFFFFFFFF before the next
    // multiplication, and times 16 plus 15 that is far inside 64 bits. However long the text, it
    // cannot wrap round.
    result = result * base + digit;
    if (result > limit) {
      return false;
    }
  }
  *value = result;
  return true;
}

// The option's name without its one or two leading dashes; null when the
// argument does not start with a dash.
const char* OptionName(const char* argument) {
  if (argument[0] != '-') {
    return nullptr;
  }
  // "-root" and "--root" both give "root". A lone "-" or "--" gives an empty name, which matches
  // no option and is reported as unknown.
  return argument[1] == '-' ? argument + 2 : argument + 1;
}

}  // namespace

// "0x1F" and "31" both give 31. Zero is refused because X uses it for no window, and *id is
// written only on success.
bool ParseWindowId(const char* text, uint32_t* id) {
  uint64_t value = 0;
  // text[1] is read only when text[0] is '0', so an empty text is not read past its end.
  const bool hex = text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (!ParseUnsigned(hex ? text + 2 : text, hex ? 16 : 10, kMaxWindowId,
                     &value) ||
      value == 0) {
    return false;
  }
  *id = static_cast<uint32_t>(value);
  return true;
}

// Works on a copy of *options, so the caller's values, which serve as the defaults, stay untouched
// when parsing fails. Arguments are taken from left to right and the last target wins: "--root
// --window" selects the own window.
bool ParseHackOptions(int argc, const char* const* argv,
                      const char* xscreensaverWindow, HackOptions* options,
                      std::string* error) {
  HackOptions parsed = *options;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const char* name = OptionName(argument);
    if (name == nullptr) {
      *error = std::string("unexpected argument \"") + argument + "\"";
      return false;
    }
    // Each option whose branch below reads argv[++i] must be listed here, as this is what
    // guarantees that the next argument exists.
    const bool takesValue = std::strcmp(name, "window-id") == 0 ||
                            std::strcmp(name, "delay") == 0 ||
                            std::strcmp(name, "display") == 0;
    // Only the presence of a value is checked, not its look: "--display --fps" takes "--fps" as
    // the display name.
    if (takesValue && i + 1 >= argc) {
      *error = std::string(argument) + " needs a value";
      return false;
    }
    // Help ends the parsing at once, so later arguments and XSCREENSAVER_WINDOW are not checked:
    // "--help --bogus" succeeds, while "--bogus --help" fails at its first argument.
    if (std::strcmp(name, "help") == 0) {
      parsed.showHelp = true;
      *options = parsed;
      return true;
    }
    if (std::strcmp(name, "window") == 0) {
      parsed.target = HackTarget::kOwnWindow;
    } else if (std::strcmp(name, "display") == 0) {
      parsed.display = argv[++i];
    } else if (std::strcmp(name, "window-id") == 0) {
      const char* value = argv[++i];
      if (!ParseWindowId(value, &parsed.windowId)) {
        *error = std::string("bad window id \"") + value +
                 "\" (decimal or 0x hexadecimal)";
        return false;
      }
      parsed.target = HackTarget::kWindowId;
    } else if (std::strcmp(name, "root") == 0) {
      parsed.target = HackTarget::kRoot;
    } else if (std::strcmp(name, "delay") == 0) {
      const char* value = argv[++i];
      uint64_t delay = 0;
      if (!ParseUnsigned(value, 10, kMaxDelay, &delay)) {
        *error = std::string("bad delay \"") + value +
                 "\" (microseconds from 0 to 10000000)";
        return false;
      }
      // kMaxDelay is well below the int32_t maximum, so the cast keeps the value.
      parsed.delayMicroseconds = static_cast<int32_t>(delay);
    } else if (std::strcmp(name, "fps") == 0) {
      parsed.showFps = true;
    } else {
      *error = std::string("unknown option \"") + argument + "\"";
      return false;
    }
  }

  // Handled after the loop so that it overrides any target chosen there. An empty value counts as
  // unset, but a malformed one fails the whole parse even when every option was good.
  if (xscreensaverWindow != nullptr && xscreensaverWindow[0] != '\0') {
    if (!ParseWindowId(xscreensaverWindow, &parsed.windowId)) {
      *error = std::string("bad XSCREENSAVER_WINDOW \"") + xscreensaverWindow +
               "\" (decimal or 0x hexadecimal)";
      return false;
    }
    parsed.target = HackTarget::kWindowId;
  }
  *options = parsed;
  return true;
}
