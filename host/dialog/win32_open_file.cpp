#include "dialog/win32_open_file.h"

#include "runtime/win32_text.h"

#include <commdlg.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

constexpr DWORD kRecordSize = 76;  // OPENFILENAME_SIZE_VERSION_400W
// Room for the longest path the wide file functions take, so that no
// chosen file is refused as too long for the buffer; a name alone (the
// title) is at most 255 characters.
constexpr DWORD kFileNameLength = 32768;
constexpr DWORD kFileTitleLength = 256;

// The record ends with the template name (no pvReserved, dwReserved,
// FlagsEx): 76 bytes on this 32-bit target.
static_assert(offsetof(OPENFILENAMEW, lpTemplateName) + sizeof(LPCWSTR) ==
                  kRecordSize,
              "the open-file record is 76 bytes on this target");

// Filter entry and pattern, each NUL-terminated, then the closing NUL.
const wchar_t kFilter[] =
    L"BGM\uFF8C\uFF67\uFF72\uFF99 (MP3 WAV)\0*.MP3;*.WAV\0";
// "ﾌｧｲﾙを開く"
const wchar_t kTitle[] = L"\uFF8C\uFF67\uFF72\uFF99\u3092\u958B\u304F";

std::string AnsiPath(const std::wstring& path) {
  bool lossless = true;
  const std::string ansi = AnsiFromWide(path, &lossless);
  if (lossless) return ansi;
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring shortPath(size, L'\0');
    const DWORD n = GetShortPathNameW(path.c_str(), &shortPath[0], size);
    if (n > 0 && n < size) {
      shortPath.resize(n);
      const std::string shortAnsi = AnsiFromWide(shortPath, &lossless);
      if (lossless) return shortAnsi;
    }
  }
  return ansi;
}

}  // namespace

OpenFileResult ShowOpenFileWindow(HWND owner, const std::string& startFolder) {
  std::vector<wchar_t> fileName(kFileNameLength, L'\0');
  std::vector<wchar_t> fileTitle(kFileTitleLength, L'\0');
  const std::wstring folder = WideFromAnsi(startFolder);

  OPENFILENAMEW record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = kRecordSize;
  record.hwndOwner = owner;
  record.hInstance = GetModuleHandleW(nullptr);
  record.lpstrFilter = kFilter;
  record.lpstrFile = fileName.data();
  record.nMaxFile = kFileNameLength;
  record.lpstrFileTitle = fileTitle.data();
  record.nMaxFileTitle = kFileTitleLength;
  record.lpstrInitialDir = folder.c_str();
  record.lpstrTitle = kTitle;
  record.Flags = 0;

  OpenFileResult chosen;
  chosen.result = GetOpenFileNameW(&record) ? 1 : 0;
  if (chosen.result > 0) chosen.fileName = AnsiPath(fileName.data());
  return chosen;
}
