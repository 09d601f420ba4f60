// The host's command line: the argument text (the command line less the
// program's own path), the mode letter, and the preview pane's handle.
#pragma once

#include <cstdint>
#include <string>

// The command line less the program's own path (quoted or not) and the
// blanks that follow it.
std::string ArgumentText(const std::string& commandLine);

// The second character of the upper-cased argument text, or '\0' when the
// text is shorter. Only 'P', 'C' and 'S' have a meaning.
char ModeLetter(const std::string& argumentText);

// The preview pane's handle: the lenient numeric reading of the argument
// text from its fourth character on, rounded to a 32-bit integer (0 when
// there is no number or it does not fit).
int32_t PreviewHandle(const std::string& argumentText);
