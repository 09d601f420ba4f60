// The narrow forms of a path for the host's ANSI calls and its settings.
#pragma once

#include <string>

// The path in the system's code page. A path the code page cannot spell
// goes in its short form where the file system has one that it can;
// otherwise the best the code page gives.
std::string AnsiPathOf(const std::wstring& path);

// The short form of `path` in the system's code page, when the file system
// has one and every character of it has an ANSI spelling.
bool ShortAnsiPath(const std::wstring& path, std::string* shortPath);
