// The host's folder as the form runtime gives it: the folder that holds the
// running program, without a trailing backslash except at a drive root.
#pragma once

#include <string>

// The folder part of a module path: "C:\Apps\Nocteva.scr" -> "C:\Apps",
// "C:\Nocteva.scr" -> "C:\", "\\server\share\Nocteva.scr" ->
// "\\server\share", a name without a folder -> "".
std::string ProgramFolderOf(const std::string& modulePath);

// ProgramFolderOf(GetModuleFileNameA of the program).
std::string HostProgramFolder();
