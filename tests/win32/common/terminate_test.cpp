// An exception that nothing catches, in a program linked with the
// deliverables' terminate handler: the program ends through abort() (exit
// code 3), as it did with libstdc++'s verbose handler, but without that
// handler's "terminate called after throwing ..." line (whose demangler the
// deliverables no longer carry). The test starts a second copy of itself
// with --throw and reads its standard error.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

TEST(Terminate, AnUncaughtExceptionEndsTheProgramThroughAbort) {
  char self[MAX_PATH];
  ASSERT_GT(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
  char folder[MAX_PATH];
  ASSERT_GT(GetTempPathA(MAX_PATH, folder), 0u);
  char errorPath[MAX_PATH];
  ASSERT_NE(GetTempFileNameA(folder, "nte", 0, errorPath), 0u);

  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE errorFile = CreateFileA(errorPath, GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(errorFile, INVALID_HANDLE_VALUE);
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = errorFile;
  startup.hStdError = errorFile;
  std::string commandLine = std::string("\"") + self + "\" --throw";
  PROCESS_INFORMATION child = {};
  const BOOL started = CreateProcessA(self, &commandLine[0], nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &child);
  CloseHandle(errorFile);
  ASSERT_TRUE(started);
  ASSERT_EQ(WaitForSingleObject(child.hProcess, 30000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeProcess(child.hProcess, &exitCode);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);

  std::ifstream file(errorPath, std::ios::binary);
  std::stringstream error;
  error << file.rdbuf();
  file.close();
  DeleteFileA(errorPath);

  EXPECT_EQ(exitCode, 3u) << error.str();
  EXPECT_EQ(error.str().find("terminate called"), std::string::npos) << error.str();
}

}  // namespace

// With --throw the program throws what nothing catches, before the tests.
int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--throw") == 0) {
    throw std::runtime_error("uncaught on purpose");
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
