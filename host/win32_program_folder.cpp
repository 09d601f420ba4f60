/*
 * Finds the folder of the running program by asking Windows for its full path and cutting off the
 * file name.
 */
#include "win32_program_folder.h"

#include <windows.h>

#include <vector>

std::string ProgramFolderOf(const std::string& modulePath) {
  const std::string::size_type slash = modulePath.find_last_of("\\/");
  if (slash == std::string::npos) return std::string();
  std::string folder = modulePath.substr(0, slash);
  // A drive root keeps its backslash: "C:" alone would mean the drive's
  // current folder.
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

std::string HostProgramFolder() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD length =
        GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return std::string();
    // A length equal to the buffer size means the path was cut short, so the buffer doubles, from
    // 260 to 520 and so on, and the call is repeated.
    if (length < path.size()) return ProgramFolderOf(std::string(path.data(), length));
    path.resize(path.size() * 2);
  }
}
