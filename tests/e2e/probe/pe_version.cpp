// pe_version FILE: a program's version information as Windows reads it
// (GetFileVersionInfoW, VerQueryValueW), as Explorer's Details page shows
// it. One line "translations=LLLL:CCCC ..." of the language and code page
// pairs the file lists (hexadecimal, in its order), then for each pair and
// each of the usual fields one line "LLLLCCCC.FIELD=VALUE" (UTF-8, a field
// the block lacks left out). Exit code 0, 1 when the file has no version
// information, 2 for a malformed command line.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const wchar_t* const kFields[] = {
    L"CompanyName", L"FileDescription", L"FileVersion",  L"InternalName",
    L"LegalCopyright", L"OriginalFilename", L"ProductName", L"ProductVersion",
};

std::string Utf8(const wchar_t* text) {
  const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (length <= 1) return std::string();
  std::string utf8(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], length, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(length - 1));
  return utf8;
}

}  // namespace

int main() {
  _setmode(_fileno(stdout), _O_BINARY);
  int argc = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  if (!argv || argc != 2) {
    std::fprintf(stderr, "usage: pe_version FILE\n");
    return 2;
  }
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
  std::vector<unsigned char> data(size);
  if (size == 0 || !GetFileVersionInfoW(argv[1], 0, size, data.data())) {
    std::fprintf(stderr, "pe_version: no version information (error %lu)\n", GetLastError());
    return 1;
  }
  struct Translation {
    WORD language, codePage;
  };
  Translation* translations = nullptr;
  UINT bytes = 0;
  if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translations), &bytes)) {
    bytes = 0;
  }
  const UINT count = bytes / sizeof(Translation);
  std::string line = "translations=";
  char pair[16];
  for (UINT i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%s%04x:%04x", i ? " " : "", translations[i].language,
                  translations[i].codePage);
    line += pair;
  }
  std::printf("%s\n", line.c_str());
  for (UINT i = 0; i < count; ++i) {
    wchar_t block[16];
    std::swprintf(block, 16, L"%04x%04x", translations[i].language, translations[i].codePage);
    for (const wchar_t* field : kFields) {
      const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L"\\" + field;
      wchar_t* value = nullptr;
      UINT length = 0;
      if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) &&
          value) {
        std::printf("%s.%s=%s\n", Utf8(block).c_str(), Utf8(field).c_str(), Utf8(value).c_str());
      }
    }
  }
  LocalFree(argv);
  return 0;
}
