// The command line: the argument text less the program's path, the mode
// letter, and the preview handle read from the fourth character on.
#include "command_line.h"

#include <gtest/gtest.h>

namespace {

struct ArgumentCase {
  const char* commandLine;
  const char* argumentText;
};

// A quoted path ends at its closing quote, so "/s" is found even with no blank before it; an
// unclosed quote takes everything and leaves nothing. An unquoted path ends at the first blank or
// tab.
TEST(ArgumentText, DropsTheProgramsPathQuotedOrNot) {
  const ArgumentCase cases[] = {
      {"\"Z:\\path with space\\Nocteva.scr\" /s", "/s"},
      {"\"C:\\Program Files\\Nocteva\\Nocteva.scr\"   /p 1234", "/p 1234"},
      {"C:\\WINDOWS\\NOCTEV~1.SCR /c:5678", "/c:5678"},
      {"C:\\WINDOWS\\Nocteva.scr\t-S", "-S"},
      {"  C:\\WINDOWS\\Nocteva.scr  /s", "/s"},
      {"\"C:\\WINDOWS\\Nocteva.scr\"/s", "/s"},
      {"\"C:\\WINDOWS\\Nocteva.scr\"", ""},
      {"\"C:\\WINDOWS\\Nocteva.scr\"  ", ""},
      {"C:\\WINDOWS\\Nocteva.scr", ""},
      {"", ""},
      {"\"C:\\never closed /s", ""},
  };
  for (const ArgumentCase& c : cases) {
    EXPECT_EQ(ArgumentText(c.commandLine), c.argumentText) << c.commandLine;
  }
}

struct ModeCase {
  const char* argumentText;
  // The second character, upper-cased, whatever the first is; '\0' when the text has fewer than
  // two.
  char letter;
  // In "/p1234" the 1 is the third character, so 234 remains. Blanks between digits are skipped,
  // halves round to even (1234.5 to 1234, 1235.5 to 1236), and a non-number or a value beyond 32
  // bits gives 0.
  int32_t handle;
};

TEST(CommandLine, ModeLetterAndPreviewHandle) {
  const ModeCase cases[] = {
      {"/s", 'S', 0},
      {"/S", 'S', 0},
      {"-s", 'S', 0},
      {"xs", 'S', 0},
      {"/c", 'C', 0},
      {"/c:5678", 'C', 5678},
      {"-C", 'C', 0},
      {"/p 1234", 'P', 1234},
      {"/p:1234", 'P', 1234},
      {"-P 1234", 'P', 1234},
      {"/p1234", 'P', 234},
      {"/p 1234 99", 'P', 123499},
      {"/p x1234", 'P', 0},
      {"/p", 'P', 0},
      {"/p ", 'P', 0},
      {"/p 99999999999", 'P', 0},
      {"/p 1234.5", 'P', 1234},
      {"/p 1235.5", 'P', 1236},
      {"/a", 'A', 0},
      {"/x", 'X', 0},
      {"s", '\0', 0},
      {"", '\0', 0},
  };
  for (const ModeCase& c : cases) {
    EXPECT_EQ(ModeLetter(c.argumentText), c.letter) << c.argumentText;
    // The handle does not depend on the letter: "/c:5678" gives 5678.
    EXPECT_EQ(PreviewHandle(c.argumentText), c.handle) << c.argumentText;
  }
}

}  // namespace
