// Path helpers of the host: FileExists, FolderOf, and the paths of the files
// beside the host program.
#pragma once

#include <string>

#include "profile_api.h"

// True when the file opens for reading; a trailing "\" is dropped first.
bool FileExists(ProfileApi& profile, const std::string& path);

// The part of path up to its last ":" or "\", without a trailing "\":
// C:\Music\night.mp3 -> C:\Music, C:\night.mp3 -> C:, night.mp3 -> "".
std::string FolderOf(const std::string& path);

// hostFolder joined with "\" and fileName (two backslashes in a row at a
// drive root, which the platform accepts).
std::string HostFilePath(const std::string& hostFolder,
                         const std::string& fileName);
