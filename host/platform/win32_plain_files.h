// The plain-file calls under the profile seam (win32_profile.cpp), over the
// wide file functions so that a path is not held to MAX_PATH: the ANSI path
// is turned into UTF-16 and, from MAX_PATH characters on, into its full
// "\\?\" form (or "\\?\UNC\" for a share), which those functions take up to
// about 32,767 characters long.
#pragma once

#include <string>

#include "platform/profile_api.h"

// The wide form of an ANSI path for the wide file functions, as above.
std::wstring WideFilePath(const std::string& ansiPath);

// CreateFileW for reading, sharing reading and writing with others; a
// folder never opens this way.
bool PlainFileOpensForReading(const std::string& path);
// GetFileAttributesW, and for a file GetFinalPathNameByHandleW (where the
// system has it) against GetFullPathNameW: a file whose final path is
// another is a link to the file there.
ProfileApi::PathFacts LookAtPlainPath(const std::string& path);
ProfileApi::FileRead ReadPlainFile(const std::string& path, std::string* bytes);
// CREATE_NEW, then WriteFile until every byte is written, FlushFileBuffers
// on the same handle and CloseHandle.
bool WriteNewPlainFile(const std::string& path, const std::string& bytes);
// MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH.
bool MovePlainFileOver(const std::string& from, const std::string& to);
// DeleteFileW; true also when there was no file.
bool RemovePlainFile(const std::string& path);
