// UTF-8 <-> UTF-16 for what a person reads on screen: the host keeps its
// Japanese texts in UTF-8 and hands them to the W functions, so they show
// correctly whatever the system's code page.
// - WideFromUtf8 / Utf8FromWide: MultiByteToWideChar / WideCharToMultiByte
//   with CP_UTF8; invalid bytes become U+FFFD.
#pragma once

#include <windows.h>

#include <string>

std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);
