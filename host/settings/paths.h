// Path helpers of the host: FileExists, FolderOf, the folder of the host
// program, and the paths of the files beside it.
//
// Paths are texts in the system's ANSI code page. In a double-byte code page
// such as 932 the second byte of a character may have the value of "\"
// (0x5C, as in "表" = 95 5C), so the helpers walk a path character by
// character: a byte for which the lead-byte test holds starts a two-byte
// character and the byte after it is never taken for a separator. The test is
// the system's (set once at start); until it is set every byte is a character
// of its own.
#pragma once

#include <cstddef>
#include <string>

#include "platform/profile_api.h"

// True when `byte` starts a double-byte character of the code page.
using LeadByteTest = bool (*)(unsigned char byte);

// The lead bytes of code page 932 (Shift-JIS): 81-9F and E0-FC.
bool IsShiftJisLeadByte(unsigned char byte);

// Makes `test` the lead-byte test of all path helpers; nullptr goes back to
// one byte per character. Called once, before the first path is looked at.
void SetPathLeadByteTest(LeadByteTest test);

// True when the file opens for reading; a trailing "\" is dropped first. A
// folder, a missing file and an empty name give false.
bool FileExists(ProfileApi& profile, const std::string& path);

// The part of path up to its last ":" or "\", without a trailing "\":
// C:\Music\night.mp3 -> C:\Music, C:\night.mp3 -> C:, night.mp3 -> "".
std::string FolderOf(const std::string& path);

// The folder that holds the program at modulePath, as the form runtime gives
// the program's own folder: the part before its last "\" (or "/"), with the
// backslash kept at a drive root, since "C:" alone would mean the drive's
// current folder. "C:\Apps\Nocteva.scr" -> "C:\Apps", "C:\Nocteva.scr" ->
// "C:\", "\\server\share\Nocteva.scr" -> "\\server\share", a name
// without a folder -> "".
std::string ProgramFolderOf(const std::string& modulePath);

// The number of characters of path: a double-byte character counts once.
std::size_t PathCharacters(const std::string& path);

// The longest path, in characters, that the platform's profile functions
// and its start of a program take: MAX_PATH (260) less the terminating NUL.
// (Its wide file functions take far longer ones.)
constexpr std::size_t kLongestCallPath = 259;

// True when path is longer than kLongestCallPath characters.
bool PathTooLongForCalls(const std::string& path);

// hostFolder joined with "\" and fileName (two backslashes in a row at a
// drive root, which the platform accepts).
std::string HostFilePath(const std::string& hostFolder,
                         const std::string& fileName);
