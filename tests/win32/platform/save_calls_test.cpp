// The save's file calls as the platform gets them, seen by spies in this
// program's imports of the file functions under the real save over
// Win32Profile: the copy written and flushed through its own handle before
// it is closed and moved; one move, MoveFileExW with
// MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH, of the copy over the
// settings file; no copy, delete or write of the settings file itself; the
// profile writer called only for its documented flush. And the file the
// save leaves is the very file the copy was (its file index; under Wine the
// Unix inode): a move, not a copy.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "import_spy.h"
#include "platform/win32_profile.h"
#include "settings/settings.h"
#include "settings/settings_save.h"
#include "temp_folder.h"

namespace {

// What the spies saw, in order, and the handles they know.
struct Seen {
  std::vector<std::string> calls;
  std::map<HANDLE, std::string> names;  // handle -> file name
  std::map<HANDLE, bool> forWriting;
  // The file index of the copy, taken as the save made it.
  bool copyIndexed = false;
  BY_HANDLE_FILE_INFORMATION copyInfo = {};
};
Seen seen;

std::string NameOf(const wchar_t* path) {
  std::wstring wide = path ? path : L"";
  const std::size_t slash = wide.find_last_of(L"\\/");
  if (slash != std::wstring::npos) wide = wide.substr(slash + 1);
  return std::string(wide.begin(), wide.end());
}
std::string NameOf(HANDLE handle) {
  const auto name = seen.names.find(handle);
  return name == seen.names.end() ? std::string() : name->second;
}

// The spies' real functions.
decltype(&CreateFileW) realCreateFileW;
decltype(&WriteFile) realWriteFile;
decltype(&FlushFileBuffers) realFlushFileBuffers;
decltype(&CloseHandle) realCloseHandle;
decltype(&MoveFileExW) realMoveFileExW;
decltype(&DeleteFileW) realDeleteFileW;
decltype(&WritePrivateProfileStringA) realWritePrivateProfileStringA;

HANDLE WINAPI CreateFileWSpy(LPCWSTR path, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD disposition,
                             DWORD flags, HANDLE model) {
  const HANDLE handle =
      realCreateFileW(path, access, share, security, disposition, flags, model);
  if (handle == INVALID_HANDLE_VALUE) return handle;
  const std::string name = NameOf(path);
  seen.names[handle] = name;
  seen.forWriting[handle] = (access & GENERIC_WRITE) != 0;
  seen.calls.push_back("open " + name + ((access & GENERIC_WRITE) ? " for writing" : ""));
  if (name == "Nocteva.new" && disposition == CREATE_NEW) {
    // Its index, by a handle of its own that asks for its attributes only.
    const HANDLE look = realCreateFileW(path, FILE_READ_ATTRIBUTES,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, 0, nullptr);
    seen.copyIndexed = look != INVALID_HANDLE_VALUE &&
                       GetFileInformationByHandle(look, &seen.copyInfo) != FALSE;
    if (look != INVALID_HANDLE_VALUE) realCloseHandle(look);
  }
  return handle;
}

BOOL WINAPI WriteFileSpy(HANDLE file, LPCVOID data, DWORD size, LPDWORD written,
                         LPOVERLAPPED overlapped) {
  if (!NameOf(file).empty()) seen.calls.push_back("write " + NameOf(file));
  return realWriteFile(file, data, size, written, overlapped);
}

BOOL WINAPI FlushFileBuffersSpy(HANDLE file) {
  seen.calls.push_back("flush " + NameOf(file) +
                       (seen.forWriting[file] ? " for writing" : ""));
  return realFlushFileBuffers(file);
}

BOOL WINAPI CloseHandleSpy(HANDLE handle) {
  const std::string name = NameOf(handle);
  if (!name.empty()) {
    seen.calls.push_back("close " + name);
    seen.names.erase(handle);
    seen.forWriting.erase(handle);
  }
  return realCloseHandle(handle);
}

BOOL WINAPI MoveFileExWSpy(LPCWSTR from, LPCWSTR to, DWORD flags) {
  char text[16];
  wsprintfA(text, "0x%x", static_cast<unsigned>(flags));
  seen.calls.push_back("move " + NameOf(from) + " " + NameOf(to) + " " + text);
  return realMoveFileExW(from, to, flags);
}

BOOL WINAPI DeleteFileWSpy(LPCWSTR path) {
  seen.calls.push_back("delete " + NameOf(path));
  return realDeleteFileW(path);
}

// Calls that must not come at all, recorded (and done) should the program
// ever make them; a spy is active only where the program imports its call.
decltype(&MoveFileW) realMoveFileW;
decltype(&CopyFileW) realCopyFileW;
decltype(&CopyFileExW) realCopyFileExW;
decltype(&ReplaceFileW) realReplaceFileW;

BOOL WINAPI MoveFileWSpy(LPCWSTR from, LPCWSTR to) {
  seen.calls.push_back("plain move " + NameOf(from) + " " + NameOf(to));
  return realMoveFileW(from, to);
}
BOOL WINAPI CopyFileWSpy(LPCWSTR from, LPCWSTR to, BOOL failIfThere) {
  seen.calls.push_back("copy " + NameOf(from) + " " + NameOf(to));
  return realCopyFileW(from, to, failIfThere);
}
BOOL WINAPI CopyFileExWSpy(LPCWSTR from, LPCWSTR to, LPPROGRESS_ROUTINE progress,
                           LPVOID data, LPBOOL cancel, DWORD flags) {
  seen.calls.push_back("copy " + NameOf(from) + " " + NameOf(to));
  return realCopyFileExW(from, to, progress, data, cancel, flags);
}
BOOL WINAPI ReplaceFileWSpy(LPCWSTR to, LPCWSTR from, LPCWSTR backup, DWORD flags,
                            LPVOID exclude, LPVOID reserved) {
  seen.calls.push_back("replace " + NameOf(to) + " " + NameOf(from));
  return realReplaceFileW(to, from, backup, flags, exclude, reserved);
}
BOOL WINAPI WritePrivateProfileStringASpy(LPCSTR section, LPCSTR key,
                                          LPCSTR value, LPCSTR file) {
  if (section || key || value) seen.calls.push_back("profile writer");
  return realWritePrivateProfileStringA(section, key, value, file);
}

template <typename Function>
void* Stand(Function function) {
  return reinterpret_cast<void*>(function);
}

TEST(SaveCalls, OneFlushedCopyMovedOverTheFileWithWriteThroughAndNothingElse) {
  TempFolder folder;
  folder.AddFile("Nocteva.ini", "; mine\r\n[Section]\r\nVolume=7\r\n");
  const std::string host = Backslashed(folder.Path());
  Win32Profile profile;
  seen = Seen();
  SaveOutcome outcome;
  {
    ImportSpy create("kernel32.dll", "CreateFileW", Stand(&CreateFileWSpy));
    ImportSpy write("kernel32.dll", "WriteFile", Stand(&WriteFileSpy));
    ImportSpy flush("kernel32.dll", "FlushFileBuffers", Stand(&FlushFileBuffersSpy));
    ImportSpy close("kernel32.dll", "CloseHandle", Stand(&CloseHandleSpy));
    ImportSpy move("kernel32.dll", "MoveFileExW", Stand(&MoveFileExWSpy));
    ImportSpy remove("kernel32.dll", "DeleteFileW", Stand(&DeleteFileWSpy));
    ImportSpy plainMove("kernel32.dll", "MoveFileW", Stand(&MoveFileWSpy));
    ImportSpy copy("kernel32.dll", "CopyFileW", Stand(&CopyFileWSpy));
    ImportSpy copyEx("kernel32.dll", "CopyFileExW", Stand(&CopyFileExWSpy));
    ImportSpy replace("kernel32.dll", "ReplaceFileW", Stand(&ReplaceFileWSpy));
    ImportSpy writer("kernel32.dll", "WritePrivateProfileStringA",
                     Stand(&WritePrivateProfileStringASpy));
    realCreateFileW = reinterpret_cast<decltype(realCreateFileW)>(create.Real());
    realWriteFile = reinterpret_cast<decltype(realWriteFile)>(write.Real());
    realFlushFileBuffers = reinterpret_cast<decltype(realFlushFileBuffers)>(flush.Real());
    realCloseHandle = reinterpret_cast<decltype(realCloseHandle)>(close.Real());
    realMoveFileExW = reinterpret_cast<decltype(realMoveFileExW)>(move.Real());
    realDeleteFileW = reinterpret_cast<decltype(realDeleteFileW)>(remove.Real());
    realWritePrivateProfileStringA =
        reinterpret_cast<decltype(realWritePrivateProfileStringA)>(writer.Real());
    realMoveFileW = reinterpret_cast<decltype(realMoveFileW)>(plainMove.Real());
    realCopyFileW = reinterpret_cast<decltype(realCopyFileW)>(copy.Real());
    realCopyFileExW = reinterpret_cast<decltype(realCopyFileExW)>(copyEx.Real());
    realReplaceFileW = reinterpret_cast<decltype(realReplaceFileW)>(replace.Real());
    // (Each real function is known before any check may stop the test, as
    // the test's own output may go through a spy.)
    const std::pair<const ImportSpy*, const char*> needed[] = {
        {&create, "CreateFileW"}, {&write, "WriteFile"}, {&flush, "FlushFileBuffers"},
        {&close, "CloseHandle"},  {&move, "MoveFileExW"}, {&remove, "DeleteFileW"}};
    for (const auto& [spy, function] : needed) {
      ASSERT_TRUE(spy->Active()) << function
                                 << " is not among this program's imports: the save never calls it";
    }
    outcome = SaveSettingsFile(profile, host,
                               {{kKeyBgmKind, " 1"}, {kKeyBgmRepeat, " 3"}, {kKeyBgmFile, ""}});
  }
  ASSERT_TRUE(outcome.Saved());
  std::string all;
  for (const std::string& call : seen.calls) all += "\n  " + call;
  SCOPED_TRACE("the calls:" + all);

  // The file now is the file the copy was.
  ASSERT_TRUE(seen.copyIndexed);
  const std::string ini = host + "\\Nocteva.ini";
  HANDLE file = CreateFileA(ini.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  BY_HANDLE_FILE_INFORMATION after = {};
  ASSERT_TRUE(GetFileInformationByHandle(file, &after));
  CloseHandle(file);
  EXPECT_EQ(after.dwVolumeSerialNumber, seen.copyInfo.dwVolumeSerialNumber);
  EXPECT_EQ(after.nFileIndexHigh, seen.copyInfo.nFileIndexHigh);
  EXPECT_EQ(after.nFileIndexLow, seen.copyInfo.nFileIndexLow)
      << "the file after the save is another file than the copy was";

  // One move, of the copy over the file, replacing it and returning once
  // the disk holds it; nothing else puts a file in its place.
  std::vector<std::size_t> moves;
  for (std::size_t i = 0; i < seen.calls.size(); ++i) {
    const std::string& call = seen.calls[i];
    if (call.rfind("move ", 0) == 0) moves.push_back(i);
    for (const char* never : {"copy", "replace", "plain move", "delete Nocteva.ini",
                              "write Nocteva.ini", "profile writer"}) {
      EXPECT_NE(call.rfind(never, 0), 0u) << "a call that must not come: " << call;
    }
  }
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(seen.calls[moves[0]], "move Nocteva.new Nocteva.ini 0x9")
      << "MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH";

  // The copy's own handle flushed after its last write and before it is
  // closed, all before the move.
  std::size_t lastWrite = 0, flushed = 0, closed = 0;
  for (std::size_t i = 0; i < moves[0]; ++i) {
    const std::string& call = seen.calls[i];
    if (call == "write Nocteva.new") lastWrite = i;
    if (call == "flush Nocteva.new for writing") flushed = i;
    if (call == "close Nocteva.new" && flushed > 0 && closed == 0) closed = i;
  }
  ASSERT_GT(lastWrite, 0u) << "the copy is written";
  ASSERT_GT(flushed, 0u) << "the copy's handle is flushed before the move";
  EXPECT_GT(flushed, lastWrite);
  EXPECT_GT(closed, flushed);

  EXPECT_EQ(FileBytes(ini), std::string("; mine\r\n[Section]\r\nVolume=7\r\n") +
                                kKeyBgmKind + "= 1\r\n" + kKeyBgmRepeat + "= 3\r\n" +
                                kKeyBgmFile + "=\r\n");
}

}  // namespace
