/*
 * Passes each request of the profile interface to one Windows profile call or plain-file helper,
 * keeping no state between calls. Profile reads may be answered from the platform's memory, while
 * the plain-file steps work on the disk, so a caller that replaces the file must flush before
 * reading values again.
 */
#include "platform/win32_profile.h"

#include <windows.h>

#include "platform/win32_plain_files.h"
#include "runtime/win32_text.h"

namespace {

bool SystemLeadByte(unsigned char byte) { return IsDBCSLeadByte(byte) != FALSE; }

// As the profile functions convert the names they are given: CP_ACP, no
// flags.
std::u16string SystemUtf16(const std::string& ansi) {
  const std::wstring wide = WideFromAnsi(ansi);
  // wchar_t has 16 bits on Windows, so units copy one to one and surrogate pairs survive.
  return std::u16string(wide.begin(), wide.end());
}

}  // namespace

std::size_t Win32Profile::ReadProfileValue(const char* section, const char* key,
                                           const char* defaultValue, char* buffer,
                                           std::size_t size, const char* file) {
  // The count leaves out the NUL: with size 256, an answer of 255 may be a cut value.
  return GetPrivateProfileStringA(section, key, defaultValue, buffer,
                                  static_cast<DWORD>(size), file);
}

void Win32Profile::FlushProfileCache(const char* file) {
  // The flush answers FALSE under Wine whatever it did.
  WritePrivateProfileStringA(nullptr, nullptr, nullptr, file);
}

bool Win32Profile::OpenForReading(const std::string& path) {
  return PlainFileOpensForReading(path);
}

ProfileApi::PathFacts Win32Profile::LookAt(const std::string& path) {
  return LookAtPlainPath(path);
}

ProfileApi::FileRead Win32Profile::ReadWholeFile(const std::string& path,
                                                 std::string* bytes) {
  return ReadPlainFile(path, bytes);
}

bool Win32Profile::WriteNewFile(const std::string& path, const std::string& bytes) {
  return WriteNewPlainFile(path, bytes);
}

bool Win32Profile::MoveOver(const std::string& from, const std::string& to) {
  return MovePlainFileOver(from, to);
}

// A missing folder gives false; only a missing file counts as already removed.
bool Win32Profile::RemoveFile(const std::string& path) { return RemovePlainFile(path); }

// Both pointers are to free functions, so the result may outlive this object.
AnsiCodePage Win32Profile::CodePage() { return {&SystemLeadByte, &SystemUtf16}; }
