#include "platform/win32_plain_files.h"

#include <windows.h>

#include <cwchar>

#include "runtime/win32_text.h"

namespace {

// A handle closed when it goes.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  ~FileHandle() {
    if (Valid()) CloseHandle(handle_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return handle_; }
  // Closes it now; false when the close failed (the last data not written).
  bool Close() {
    const bool closed = CloseHandle(handle_) != FALSE;
    // Marking the handle invalid even after a failed close keeps the destructor from closing it a
    // second time.
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

const wchar_t kLongPrefix[] = L"\\\\?\\";
const wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

// A path without the "\\?\" of its long form ("\\?\UNC\" back to "\\").
std::wstring PlainForm(const std::wstring& path) {
  if (path.compare(0, 8, kLongUncPrefix) == 0) return L"\\\\" + path.substr(8);
  if (path.compare(0, 4, kLongPrefix) == 0) return path.substr(4);
  return path;
}

// The whole path of a name, as GetFullPathNameW makes it; empty when that
// fails.
std::wstring FullPath(const std::wstring& wide) {
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return std::wstring();
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return std::wstring();
  full.resize(length);
  return full;
}

// Where the file a name opens really is (GetFinalPathNameByHandleW, which
// Windows has from Vista on and is therefore looked up), in its plain form;
// empty when the file does not open or the call is missing.
std::wstring FinalPath(const std::wstring& wide) {
  using FinalPathCall = DWORD(WINAPI*)(HANDLE, LPWSTR, DWORD, DWORD);
  const auto finalPath = reinterpret_cast<FinalPathCall>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetFinalPathNameByHandleW")));
  if (finalPath == nullptr) return std::wstring();
  // No access asked: a file held by another program still opens this way.
  FileHandle file(CreateFileW(wide.c_str(), 0,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return std::wstring();
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        finalPath(file.Get(), &path[0], static_cast<DWORD>(path.size()), 0);
    if (length == 0) return std::wstring();
    if (length < path.size()) {
      path.resize(length);
      return PlainForm(path);
    }
    path.resize(length + 1);
  }
}

}  // namespace

std::wstring WideFilePath(const std::string& ansiPath) {
  const std::wstring wide = WideFromAnsi(ansiPath);
  if (wide.size() < MAX_PATH) return wide;
  const std::wstring full = FullPath(wide);
  if (full.empty()) return wide;
  if (full.compare(0, 4, kLongPrefix) == 0) return full;
  if (full.compare(0, 2, L"\\\\") == 0) return kLongUncPrefix + full.substr(2);
  return kLongPrefix + full;
}

bool PlainFileOpensForReading(const std::string& path) {
  // Sharing reading and writing with others: only a file that another
  // program has locked against readers fails. A folder never opens this way.
  FileHandle file(CreateFileW(WideFilePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid();
}

ProfileApi::PathFacts LookAtPlainPath(const std::string& path) {
  using Kind = ProfileApi::PathFacts::Kind;
  ProfileApi::PathFacts facts;
  const std::wstring wide = WideFilePath(path);
  DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    facts.kind = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
                     ? Kind::kNothing
                     : Kind::kUnknown;
    return facts;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.kind = Kind::kFolder;
    return facts;
  }
  facts.kind = Kind::kFile;
  // A link is a file whose final path is another: on Windows a symbolic
  // link also carries the reparse-point attribute; under Wine a Unix
  // symbolic link shows nothing but its other final path.
  const std::wstring final = FinalPath(wide);
  if (final.empty()) {
    facts.link = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  } else if (_wcsicmp(final.c_str(), PlainForm(FullPath(wide)).c_str()) != 0 &&
             !FullPath(wide).empty()) {
    facts.link = true;
    bool lossless = false;
    const std::string target = AnsiFromWide(final, &lossless);
    if (lossless) {
      facts.linkTarget = target;
      // Windows gives a link's own attributes: those of its file count.
      const DWORD targetAttributes = GetFileAttributesW(WideFilePath(target).c_str());
      if (targetAttributes != INVALID_FILE_ATTRIBUTES) attributes = targetAttributes;
    }
  }
  facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
  return facts;
}

ProfileApi::FileRead ReadPlainFile(const std::string& path, std::string* bytes) {
  bytes->clear();
  FileHandle file(CreateFileW(WideFilePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    // Only a missing file name gives kMissing; a missing folder sets a different error and ends as
    // kFailed.
    return GetLastError() == ERROR_FILE_NOT_FOUND ? ProfileApi::FileRead::kMissing
                                                  : ProfileApi::FileRead::kFailed;
  }
  LARGE_INTEGER size;
  // A settings file is a few kilobytes; one far beyond that is not read.
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > (1 << 24)) {
    return ProfileApi::FileRead::kFailed;
  }
  bytes->resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes->size()) {
    DWORD got = 0;
    if (!ReadFile(file.Get(), &(*bytes)[done], static_cast<DWORD>(bytes->size() - done),
                  &got, nullptr)) {
      return ProfileApi::FileRead::kFailed;
    }
    // The file ended before the size measured above, so the check after the loop answers kFailed.
    // An empty file skips the loop and is kRead with no bytes.
    if (got == 0) break;
    done += got;
  }
  if (done != bytes->size()) return ProfileApi::FileRead::kFailed;
  return ProfileApi::FileRead::kRead;
}

bool WriteNewPlainFile(const std::string& path, const std::string& bytes) {
  FileHandle file(CreateFileW(WideFilePath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    DWORD wrote = 0;
    if (!WriteFile(file.Get(), bytes.data() + done,
                   static_cast<DWORD>(bytes.size() - done), &wrote, nullptr) ||
        wrote == 0) {
      return false;
    }
    done += wrote;
  }
  // Onto the disk through this very handle, before the file may take the
  // settings file's place.
  return FlushFileBuffers(file.Get()) && file.Close();
}

bool MovePlainFileOver(const std::string& from, const std::string& to) {
  return MoveFileExW(WideFilePath(from).c_str(), WideFilePath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool RemovePlainFile(const std::string& path) {
  const std::wstring wide = WideFilePath(path);
  if (DeleteFileW(wide.c_str())) return true;
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND;
}
