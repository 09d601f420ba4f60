// The argument text, the mode letter and the preview handle.
#include "command_line.h"

#include "runtime/lenient_numbers.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The argument text from its fourth character on: the first two give the
// mode, the third (a blank or a colon) is skipped whatever it is.
constexpr std::size_t kHandleStart = 3;

}  // namespace

std::string ArgumentText(const std::string& commandLine) {
  std::size_t pos = 0;
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) {
    ++pos;
  }
  if (pos < commandLine.size() && commandLine[pos] == '"') {
    // A quoted path runs to the closing quote (or to the end without one).
    const std::size_t closing = commandLine.find('"', pos + 1);
    pos = closing == std::string::npos ? commandLine.size() : closing + 1;
  } else {
    while (pos < commandLine.size() && !IsBlank(commandLine[pos])) {
      ++pos;
    }
  }
  while (pos < commandLine.size() && IsBlank(commandLine[pos])) {
    ++pos;
  }
  return commandLine.substr(pos);
}

char ModeLetter(const std::string& argumentText) {
  if (argumentText.size() < 2) {
    return '\0';
  }
  const char letter = argumentText[1];
  if (letter >= 'a' && letter <= 'z') {
    return static_cast<char>(letter - 'a' + 'A');
  }
  return letter;
}

int32_t PreviewHandle(const std::string& argumentText) {
  if (argumentText.size() <= kHandleStart) {
    return 0;
  }
  int32_t handle = 0;
  if (!RoundToInt32(LeadingNumber(argumentText.substr(kHandleStart)),
                    &handle)) {
    return 0;
  }
  return handle;
}
