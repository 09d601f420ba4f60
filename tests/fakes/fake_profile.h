// FakeProfile: the profile seam for the settings, path and dialog tests.
//
// - A disk of files held in memory, by Windows path (compared without regard
//   to ASCII case), as bytes; a path can also be made a folder. The disk may
//   be given a number of free bytes: a file's bytes beyond what is free are
//   not kept, as on a full disk.
// - The profile functions work on those bytes as the platform's do: the
//   reader finds a key's value (everything after the "=" of the first line of
//   the key in the first section of that name, up to the line's end) or
//   copies the default, at most size - 1 bytes and a NUL. The writer replaces
//   the key's line, or adds it at the end of its section, or adds the
//   section at the end of the file, and puts the whole file back, each line
//   ended by CR LF; lines it does not know stay as they were. Like the
//   platform, the writer answers true when the disk took only part of the
//   file, and it keeps what it meant to write in memory: until the
//   documented flush (FlushProfileCache), the reader answers from that
//   image, not from the disk. A change by another program (SetFile,
//   SetValue) is seen at once.
// - OpenForReading opens real files: Windows-style folders are mapped onto
//   real folders (MapFolder), the rest of the path is taken as it is with
//   "\" as the separator, and the answer is whether a regular file opens for
//   reading there. Paths outside every mapped folder open when the fake disk
//   holds a file there.
// - Every call is written to a shared call log:
//   "ReadProfileValue <section>|<key>|<file>",
//   "WriteProfileValue <section>|<key>|<value>|<file>",
//   "FlushProfileCache <file>", "OpenForReading <path>",
//   "ReadWholeFile <path>", "WriteNewFile <path>", "FlushToDisk <path>",
//   "MoveOver <from>|<to>", "RemoveFile <path>".
//   A call whose log line starts with failingCall fails without doing
//   anything: the profile writer and the file calls answer false,
//   ReadWholeFile kFailed (the reader and the flush cannot fail).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/profile_api.h"

class FakeProfile final : public ProfileApi {
 public:
  explicit FakeProfile(std::vector<std::string>& log) : log_(log) {}

  // Another program writes the file (its bytes, whatever the free room).
  void SetFile(const std::string& path, const std::string& bytes);
  // The file's bytes on the disk, or false when there is no file.
  bool File(const std::string& path, std::string* bytes) const;
  // A folder of that name: nothing reads, writes, replaces or deletes it as
  // a file.
  void AddFolder(const std::string& path);

  // Another program puts a value into the file, as the profile writer
  // would (the file is made when missing).
  void SetValue(const std::string& file, const std::string& section,
                const std::string& key, const std::string& value);
  // The value as the file's bytes on the disk hold it, or false when there
  // is none.
  bool Value(const std::string& file, const std::string& section,
             const std::string& key, std::string* value) const;

  // Paths under windowsFolder (as "C:\Program Files\Nocteva") are looked for
  // under realFolder by OpenForReading.
  void MapFolder(const std::string& windowsFolder,
                 const std::string& realFolder);

  // Whether WriteProfileValue succeeds at all.
  bool writesSucceed = true;
  // The calls whose log line starts with this fail; empty: none.
  std::string failingCall;
  // Bytes the disk still takes; none: as many as are written.
  std::optional<std::size_t> freeBytes;

  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override;
  bool WriteProfileValue(const char* section, const char* key,
                          const char* value, const char* file) override;
  void FlushProfileCache(const char* file) override;
  bool OpenForReading(const std::string& path) override;
  FileRead ReadWholeFile(const std::string& path, std::string* bytes) override;
  bool WriteNewFile(const std::string& path, const std::string& bytes) override;
  bool FlushToDisk(const std::string& path) override;
  bool MoveOver(const std::string& from, const std::string& to) override;
  bool RemoveFile(const std::string& path) override;

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  // Logs the call; true when it is to fail.
  bool Call(const std::string& line);
  // Puts bytes on the disk at path in the place of what was there, as far
  // as the free room goes; true when all of them were kept.
  bool Store(const std::string& path, const std::string& bytes);
  // The bytes the profile functions see of file: the writer's image until
  // the flush, else the disk's.
  std::string ProfileBytes(const std::string& file) const;

  std::vector<std::string>& log_;
  std::map<std::string, std::string, NoCase> disk_;
  std::set<std::string, NoCase> folders_;
  std::map<std::string, std::string, NoCase> written_;  // the writer's images
  std::map<std::string, std::string, NoCase> mapped_;
};
