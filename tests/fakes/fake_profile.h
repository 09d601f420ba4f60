// FakeProfile: the profile seam for the settings, path and dialog tests.
//
// - A disk of files held in memory, by Windows path (compared without regard
//   to ASCII case), as bytes; a path can also be made a folder, a file made
//   read-only, and a name made a link to another file (reads go through it;
//   a move over it replaces the link itself, as the platform's does). The
//   disk may be given a number of free bytes: a file's bytes beyond what is
//   free are not kept, as on a full disk.
// - The reader works on those bytes as the platform's does: a UTF-8 mark
//   (when readsUtf8Mark, as Wine; Windows reads it as text) or a UTF-16 mark
//   chooses that encoding, anything else is the fake's single-byte code
//   page, Latin-1; lines end at CR or LF; blanks around lines, names and
//   values do not count; the first section of a name (ASCII case aside)
//   and in it the first line of a key give the value, at most size - 1
//   bytes and a NUL, or the default. It keeps what it read of a file in
//   memory and answers from that until the documented flush
//   (FlushProfileCache), as the platform may: the seam's own file calls
//   leave what it keeps; a change by another program (SetFile, SetValue)
//   is seen at once.
// - OpenForReading opens real files: Windows-style folders are mapped onto
//   real folders (MapFolder), the rest of the path is taken as it is with
//   "\" as the separator, and the answer is whether a regular file opens for
//   reading there. Paths outside every mapped folder open when the fake disk
//   holds a file there.
// - Every call is written to a shared call log:
//   "ReadProfileValue <section>|<key>|<file>", "FlushProfileCache <file>",
//   "OpenForReading <path>", "LookAt <path>", "ReadWholeFile <path>",
//   "WriteNewFile <path>", "MoveOver <from>|<to>", "RemoveFile <path>".
//   A call whose log line starts with failingCall fails without doing
//   anything: the file calls answer false, ReadWholeFile kFailed, the
//   reader the default (the flush and LookAt cannot fail).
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
  // The file gets the read-only attribute: it is not deleted (a move over
  // it still replaces it, as Wine 8's does).
  void MakeReadOnly(const std::string& path);
  // `link` names the file `target`; an empty target: a link that leads
  // nowhere the platform can say.
  void AddLink(const std::string& link, const std::string& target);
  bool IsLink(const std::string& path) const { return links_.count(path) != 0; }

  // Another program puts a value into the file: the key's line replaced,
  // or added at the end of its section, or the section added at the end of
  // the file, every line ended by CR LF (the file is made when missing).
  void SetValue(const std::string& file, const std::string& section,
                const std::string& key, const std::string& value);
  // The value as the file's bytes on the disk hold it (everything after the
  // "=" of the key's line in the first section of that name), or false
  // when there is none.
  bool Value(const std::string& file, const std::string& section,
             const std::string& key, std::string* value) const;

  // Paths under windowsFolder (as "C:\Program Files\Nocteva") are looked for
  // under realFolder by OpenForReading.
  void MapFolder(const std::string& windowsFolder,
                 const std::string& realFolder);

  // The calls whose log line starts with this fail; empty: none.
  std::string failingCall;
  // Bytes the disk still takes; none: as many as are written.
  std::optional<std::size_t> freeBytes;
  // A write the disk took only part of still answers true (as a disk whose
  // cache lies); only reading the file back tells.
  bool cutWritesSayWhole = false;
  // The reader takes a UTF-8 mark as one (Wine) or as text (Windows).
  bool readsUtf8Mark = true;
  // A value that does not fit the reader's buffer comes one byte shorter
  // than size - 1, as when its last character there has two bytes.
  bool cutsOneShort = false;

  std::size_t ReadProfileValue(const char* section, const char* key,
                               const char* defaultValue, char* buffer,
                               std::size_t size, const char* file) override;
  void FlushProfileCache(const char* file) override;
  bool OpenForReading(const std::string& path) override;
  PathFacts LookAt(const std::string& path) override;
  FileRead ReadWholeFile(const std::string& path, std::string* bytes) override;
  bool WriteNewFile(const std::string& path, const std::string& bytes) override;
  bool MoveOver(const std::string& from, const std::string& to) override;
  bool RemoveFile(const std::string& path) override;
  AnsiCodePage CodePage() override;

 private:
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  // Logs the call; true when it is to fail.
  bool Call(const std::string& line);
  // The path a name reaches: a link's target, else the name.
  std::string Through(const std::string& path) const;
  // Puts bytes on the disk at path in the place of what was there, as far
  // as the free room goes; true when all of them were kept.
  bool Store(const std::string& path, const std::string& bytes);

  std::vector<std::string>& log_;
  std::map<std::string, std::string, NoCase> disk_;
  std::set<std::string, NoCase> folders_;
  std::set<std::string, NoCase> readOnly_;
  std::map<std::string, std::string, NoCase> links_;
  std::map<std::string, std::string, NoCase> readerCache_;
  std::map<std::string, std::string, NoCase> mapped_;
};
