// The host's text conversions, all of them: between UTF-16, in which the
// wide platform functions take and give what a person reads, and the two
// narrow forms the host keeps its texts in.
// - UTF-8: the host's own Japanese texts (messages, captions), handed to
//   the W functions so that they show correctly whatever the system's code
//   page. WideFromUtf8 / Utf8FromWide: MultiByteToWideChar /
//   WideCharToMultiByte with CP_UTF8; invalid bytes become U+FFFD.
// - ANSI: the system's code page, in which the settings and paths are kept
//   and stored. WideFromAnsi / AnsiFromWide with CP_ACP; a conversion that
//   fails gives an empty text.
// Empty in, empty out.
#pragma once

#include <windows.h>

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

std::wstring WideFromAnsi(const std::string& text);
// The ANSI form of `wide`; *lossless (when given) tells whether every
// character had an ANSI spelling (no best-fit or default characters).
std::string AnsiFromWide(const std::wstring& wide, bool* lossless = nullptr);
