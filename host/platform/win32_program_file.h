// The running program's own file: the whole path of its module, however
// long, read with the wide call (GetModuleFileNameW, its buffer grown until
// the answer is surely whole) and given in the system's ANSI code page, or
// in its short form where that code page cannot spell it. The host's
// folder is the part of it that ProgramFolderOf (settings/paths.h) keeps,
// as the form runtime gives a program its folder.
#pragma once

#include <string>

// The path of the running program's file; empty when the platform gives
// none.
std::string ProgramFilePath();
