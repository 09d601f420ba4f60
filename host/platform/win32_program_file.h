// The running program's own file: the whole path of its module as
// GetModuleFileNameA gives it, in the system's ANSI code page, however long
// it is. The host's folder is the part of it that ProgramFolderOf
// (settings/paths.h) keeps, as the form runtime gives a program its folder.
#pragma once

#include <string>

// The path of the running program's file; empty when the platform gives
// none.
std::string ProgramFilePath();
