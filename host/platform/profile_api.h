// ProfileApi: the platform's profile-string functions, the file-open test and
// the plain-file steps of a settings save, the seam under the settings file
// and the path helpers. The Win32 side (win32_profile.cpp) calls
// GetPrivateProfileStringA and WritePrivateProfileStringA, and the wide file
// functions for the rest (win32_plain_files.cpp); tests use a fake disk of
// files held in memory and real temporary files.
#pragma once

#include <cstddef>
#include <string>

class ProfileApi {
 public:
  virtual ~ProfileApi() = default;

  // GetPrivateProfileStringA: copies the key's value (or defaultValue when
  // the file, section or key is missing) into buffer, at most size - 1
  // bytes and a NUL; returns the number of bytes copied. The platform may
  // answer from a copy of the file it keeps in memory.
  virtual std::size_t ReadProfileValue(const char* section, const char* key,
                                       const char* defaultValue, char* buffer,
                                       std::size_t size, const char* file) = 0;

  // WritePrivateProfileStringA with a non-null value: creates the file,
  // section or key as needed and replaces the value. False on failure; true
  // says only that the platform did not notice one (it rewrites the whole
  // file and does not look at what the disk took).
  virtual bool WriteProfileValue(const char* section, const char* key,
                                  const char* value, const char* file) = 0;

  // WritePrivateProfileStringA(NULL, NULL, NULL, file), the documented
  // flush: what the platform keeps of the file in memory is written out and
  // dropped, so that the next read reads the disk. Its answer means nothing.
  virtual void FlushProfileCache(const char* file) = 0;

  // True when the file at path opens for reading (a folder does not); the
  // file is closed again at once.
  virtual bool OpenForReading(const std::string& path) = 0;

  // How reading a whole file as plain bytes went.
  enum class FileRead { kRead, kMissing, kFailed };

  // The file's bytes as they stand on the disk. kMissing when there is no
  // file of that name (the folder exists), kFailed when there is one that
  // cannot be read (a folder, a file locked against readers).
  virtual FileRead ReadWholeFile(const std::string& path,
                                 std::string* bytes) = 0;

  // Makes a new file holding bytes; fails when something of that name is
  // already there. True only when every byte reached the file.
  virtual bool WriteNewFile(const std::string& path,
                            const std::string& bytes) = 0;

  // FlushFileBuffers: the file's data from the system's caches onto the
  // disk. False when the file does not open for writing or the flush fails.
  virtual bool FlushToDisk(const std::string& path) = 0;

  // Puts the file `from` in the place of `to` in one step, replacing it
  // when it exists and returning once the disk holds the change (MoveFileEx
  // with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). On failure
  // both stay as they were.
  virtual bool MoveOver(const std::string& from, const std::string& to) = 0;

  // Deletes the file; true when no file of that name is left.
  virtual bool RemoveFile(const std::string& path) = 0;
};
