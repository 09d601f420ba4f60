/*
 * Turns each ANSI path into a wide one that may pass MAX_PATH, then opens, reads, writes, flushes,
 * moves or deletes the file by it. Open handles live in a FileHandle, so an early return still
 * closes them. The writing functions also close explicitly, because a failed close counts as a
 * failed write.
 */
#include "platform/win32_plain_files.h"

#include <windows.h>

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

}  // namespace

std::wstring WideFilePath(const std::string& ansiPath) {
  const std::wstring wide = WideFromAnsi(ansiPath);
  if (wide.size() < MAX_PATH) return wide;
  // With no buffer the answer counts the NUL, while the second call's length leaves it out; a
  // length of size or more therefore means the path did not fit.
  const DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (length == 0 || length >= size) return wide;
  full.resize(length);
  // A path already prefixed stays as it is; \\server\share\a becomes \\?\UNC\server\share\a, and
  // C:\a becomes \\?\C:\a.
  if (full.compare(0, 4, L"\\\\?\\") == 0) return full;
  if (full.compare(0, 2, L"\\\\") == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

bool PlainFileOpensForReading(const std::string& path) {
  // Sharing reading and writing with others: only a file that another
  // program has locked against readers fails. A folder never opens this way.
  FileHandle file(CreateFileW(WideFilePath(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.Valid();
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
    // A successful write of zero bytes counts as failure too, since the loop would otherwise never
    // advance.
    if (!WriteFile(file.Get(), bytes.data() + done,
                   static_cast<DWORD>(bytes.size() - done), &wrote, nullptr) ||
        wrote == 0) {
      return false;
    }
    done += wrote;
  }
  return file.Close();
}

bool FlushPlainFile(const std::string& path) {
  FileHandle file(CreateFileW(WideFilePath(path).c_str(), GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  // Close runs only after a successful flush; otherwise the destructor closes the handle.
  return file.Valid() && FlushFileBuffers(file.Get()) && file.Close();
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
