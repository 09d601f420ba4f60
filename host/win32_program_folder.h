// The host's folder as the form runtime gives it: the folder that holds the
// running program, without a trailing backslash except at a drive root.
#pragma once

#include <string>

// ProgramFolderOf (paths.h) of GetModuleFileNameA of the program, split by
// the system code page's characters once the path helpers have its
// lead-byte test.
std::string HostProgramFolder();
