#include "dialog/win32_open_file.h"

#include "language/shown_texts.h"
#include "runtime/win32_path_forms.h"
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

// The filter's pattern, the same in every language.
const wchar_t kPattern[] = L"*.MP3;*.WAV";

}  // namespace

OpenFileResult ShowOpenFileWindow(HWND owner, const std::string& startFolder,
                                  UiLanguage language) {
  std::vector<wchar_t> fileName(kFileNameLength, L'\0');
  std::vector<wchar_t> fileTitle(kFileTitleLength, L'\0');
  const std::wstring folder = WideFromAnsi(startFolder);
  const std::wstring title = WideFromUtf8(ShownTextIn(language, ShownText::kOpenFileTitle));
  // Filter name and pattern, each NUL-terminated, then the closing NUL.
  std::wstring filter = WideFromUtf8(ShownTextIn(language, ShownText::kOpenFileFilter));
  filter += L'\0';
  filter += kPattern;
  filter += L'\0';

  OPENFILENAMEW record;
  std::memset(&record, 0, sizeof record);
  record.lStructSize = kRecordSize;
  record.hwndOwner = owner;
  record.hInstance = GetModuleHandleW(nullptr);
  record.lpstrFilter = filter.c_str();
  record.lpstrFile = fileName.data();
  record.nMaxFile = kFileNameLength;
  record.lpstrFileTitle = fileTitle.data();
  record.nMaxFileTitle = kFileTitleLength;
  record.lpstrInitialDir = folder.c_str();
  record.lpstrTitle = title.c_str();
  record.Flags = 0;

  OpenFileResult chosen;
  chosen.result = GetOpenFileNameW(&record) ? 1 : 0;
  if (chosen.result > 0) chosen.fileName = AnsiPathOf(fileName.data());
  return chosen;
}
