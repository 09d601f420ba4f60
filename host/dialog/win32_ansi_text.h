// Texts between the system's ANSI code page, in which the settings and paths
// are kept and stored, and UTF-16, in which the dialog draws and the wide
// platform windows take them. Empty in, empty out; a conversion that fails
// gives an empty text.
#pragma once

#include <string>

std::wstring WideFromAnsi(const std::string& text);

// The ANSI form of `wide`; *lossless (when given) tells whether every
// character had an ANSI spelling (no best-fit or default characters).
std::string AnsiFromWide(const std::wstring& wide, bool* lossless = nullptr);
