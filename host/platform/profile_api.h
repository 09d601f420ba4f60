// ProfileApi: the platform's profile-string reader, the file-open test, the
// plain-file steps of a settings save and what the save needs of the ANSI
// code page, the seam under the settings file and the path helpers. The
// Win32 side (win32_profile.cpp) calls GetPrivateProfileStringA and its
// documented flush, and the wide file functions for the rest
// (win32_plain_files.cpp); tests use a fake disk of files held in memory
// and real temporary files.
#pragma once

#include <cstddef>
#include <string>

// What the settings file's edit needs of the system's ANSI code page: the
// test for its lead bytes (nullptr: a single-byte code page) and its text
// as UTF-16 (empty when it cannot be converted).
struct AnsiCodePage {
  bool (*isLeadByte)(unsigned char byte) = nullptr;
  std::u16string (*toUtf16)(const std::string& ansi) = nullptr;
};

class ProfileApi {
 public:
  virtual ~ProfileApi() = default;

  // GetPrivateProfileStringA: copies the key's value (or defaultValue when
  // the file, section or key is missing) into buffer, at most size - 1
  // bytes and a NUL (one byte fewer when the last character that fits has
  // two); returns the number of bytes copied. The platform may answer from
  // a copy of the file it keeps in memory.
  virtual std::size_t ReadProfileValue(const char* section, const char* key,
                                       const char* defaultValue, char* buffer,
                                       std::size_t size, const char* file) = 0;

  // WritePrivateProfileStringA(NULL, NULL, NULL, file), the documented
  // flush: what the platform keeps of the file in memory is dropped, so
  // that the next read reads the disk. Its answer means nothing.
  virtual void FlushProfileCache(const char* file) = 0;

  // True when the file at path opens for reading (a folder does not); the
  // file is closed again at once.
  virtual bool OpenForReading(const std::string& path) = 0;

  // What is at a path, as a save must know it before it writes.
  struct PathFacts {
    enum class Kind { kNothing, kFile, kFolder, kUnknown };
    Kind kind = Kind::kNothing;  // kUnknown: something the platform will
                                 // not say (no access to the folder)
    bool readOnly = false;       // the read-only attribute
    // A file that is a link to another file: true, and the whole path of
    // that file, in the ANSI code page; empty when the platform cannot say
    // where the link leads or the code page cannot spell it.
    bool link = false;
    std::string linkTarget;
  };
  virtual PathFacts LookAt(const std::string& path) = 0;

  // How reading a whole file as plain bytes went.
  enum class FileRead { kRead, kMissing, kFailed };

  // The file's bytes as they stand on the disk. kMissing only when there is
  // no file of that name (the folder exists); kFailed when there is one
  // that cannot be read (a folder, a file locked against readers, no right
  // to read it).
  virtual FileRead ReadWholeFile(const std::string& path,
                                 std::string* bytes) = 0;

  // Makes a new file holding bytes, flushed to the disk through its own
  // handle (FlushFileBuffers) before that is closed; fails when something
  // of that name is already there. True only when every byte was written
  // and the flush and the close succeeded.
  virtual bool WriteNewFile(const std::string& path,
                            const std::string& bytes) = 0;

  // Puts the file `from` in the place of `to` in one step, replacing it
  // when it exists and returning once the disk holds the change (MoveFileEx
  // with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). On failure
  // both stay as they were.
  virtual bool MoveOver(const std::string& from, const std::string& to) = 0;

  // Deletes the file; true when no file of that name is left. A read-only
  // file is not deleted.
  virtual bool RemoveFile(const std::string& path) = 0;

  // The system's ANSI code page, in which the settings' texts are.
  virtual AnsiCodePage CodePage() = 0;
};
