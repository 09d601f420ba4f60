// The path helpers: FolderOf's table, FileExists over real files, the
// program's folder, the paths beside the host, and paths whose double-byte
// characters end in the byte of "\" (0x5C).
#include "settings/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_profile.h"
#include "temp_folder.h"

namespace {

// "表" and "ソ" in code page 932: their second byte is that of "\".
const std::string kHyo = "\x95\x5C";
const std::string kSo = "\x83\x5C";

// Restores one byte per character after each test.
class Paths : public testing::Test {
 protected:
  ~Paths() override { SetPathLeadByteTest(nullptr); }
};

struct FolderCase {
  std::string path;
  std::string folder;
};

TEST_F(Paths, FolderOfCutsAtTheLastColonOrBackslash) {
  const FolderCase cases[] = {
      {"C:\\Music\\night.mp3", "C:\\Music"},
      {"C:\\night.mp3", "C:"},
      {"C:night.mp3", "C:"},
      {"\\\\server\\share\\night.wav", "\\\\server\\share"},
      {"night.mp3", ""},
      {"", ""},
      {"C:\\Music\\", "C:\\Music"},
      {"C:", "C:"},
      {"C:\\Music\\Night Songs\\a.b.mp3", "C:\\Music\\Night Songs"},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}

TEST_F(Paths, FolderOfKeepsDoubleByteCharactersWhole) {
  SetPathLeadByteTest(IsShiftJisLeadByte);
  const FolderCase cases[] = {
      {"C:\\Music\\" + kHyo + ".mp3", "C:\\Music"},
      {"C:\\" + kSo + "\\night.mp3", "C:\\" + kSo},
      {"C:\\" + kSo + kHyo, "C:"},
      {"D:\\" + kHyo + "\\" + kSo + "\\a.wav", "D:\\" + kHyo + "\\" + kSo},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}

TEST_F(Paths, WithoutALeadByteTestEveryByteIsACharacter) {
  // In a single-byte code page 0x95 is a character of its own, and the 0x5C
  // after it a separator.
  EXPECT_EQ(FolderOf("C:\\Music\\" + kHyo + ".mp3"), "C:\\Music\\\x95");
}

TEST(ShiftJisLeadBytes, AreTheTwoRanges) {
  std::vector<int> leads;
  for (int byte = 0; byte < 256; ++byte) {
    if (IsShiftJisLeadByte(static_cast<unsigned char>(byte))) {
      leads.push_back(byte);
    }
  }
  ASSERT_EQ(leads.size(), (0x9Fu - 0x81u + 1) + (0xFCu - 0xE0u + 1));
  EXPECT_EQ(leads.front(), 0x81);
  EXPECT_FALSE(IsShiftJisLeadByte(0xA0));
  EXPECT_FALSE(IsShiftJisLeadByte(0xDF));
  EXPECT_TRUE(IsShiftJisLeadByte(0xE0));
  EXPECT_EQ(leads.back(), 0xFC);
}

// A host folder and a music folder in Windows form over real folders. The
// suite bears the name of the function it tests, which is ::FileExists here.
class FileExists : public Paths {
 protected:
  FileExists() : profile(log) {
    files.AddFile("host/Nocteva.dll");
    files.AddFile("music/night.mp3");
    files.AddFolder("music/Albums");
    profile.MapFolder("C:\\Program Files\\Nocteva", files.Path() + "/host");
    profile.MapFolder("D:\\Music", files.Path() + "/music");
  }

  TempFolder files;
  std::vector<std::string> log;
  FakeProfile profile;
};

struct ExistsCase {
  std::string path;
  bool exists;
  // The name handed to the open, or empty when nothing may be opened.
  std::string opened;
};

TEST_F(FileExists, TrueOnlyForAFileThatOpens) {
  const ExistsCase cases[] = {
      {"C:\\Program Files\\Nocteva\\Nocteva.dll", true,
       "C:\\Program Files\\Nocteva\\Nocteva.dll"},
      {"D:\\Music\\night.mp3", true, "D:\\Music\\night.mp3"},
      // One trailing "\" is dropped before the open.
      {"D:\\Music\\night.mp3\\", true, "D:\\Music\\night.mp3"},
      {"D:\\Music\\night.mp3\\\\", false, "D:\\Music\\night.mp3\\"},
      {"D:\\Music\\Albums", false, "D:\\Music\\Albums"},
      {"D:\\Music\\Albums\\", false, "D:\\Music\\Albums"},
      {"D:\\Music\\deleted.mp3", false, "D:\\Music\\deleted.mp3"},
      {"E:\\elsewhere.mp3", false, "E:\\elsewhere.mp3"},
      {"", false, ""},
      {"\\", false, ""},
  };
  for (const ExistsCase& c : cases) {
    log.clear();
    EXPECT_EQ(::FileExists(profile, c.path), c.exists) << c.path;
    const std::vector<std::string> expected =
        c.opened.empty() ? std::vector<std::string>{}
                         : std::vector<std::string>{"OpenForReading " +
                                                    c.opened};
    EXPECT_EQ(log, expected) << c.path;
  }
}

TEST_F(FileExists, AFinalDoubleByteCharacterIsNotCut) {
  SetPathLeadByteTest(IsShiftJisLeadByte);
  EXPECT_FALSE(::FileExists(profile, "D:\\Music\\" + kHyo));
  EXPECT_FALSE(::FileExists(profile, "D:\\Music\\" + kHyo + "\\"));
  const std::vector<std::string> expected = {
      "OpenForReading D:\\Music\\" + kHyo,
      "OpenForReading D:\\Music\\" + kHyo};
  EXPECT_EQ(log, expected);
}

TEST_F(Paths, ProgramFolderOfTheModulePath) {
  const FolderCase cases[] = {
      {"C:\\Apps\\Nocteva\\Nocteva.scr", "C:\\Apps\\Nocteva"},
      {"C:\\Nocteva.scr", "C:\\"},
      {"Z:\\tmp\\run 1\\Nocteva.scr", "Z:\\tmp\\run 1"},
      {"\\\\server\\share\\Nocteva.scr", "\\\\server\\share"},
      {"Nocteva.scr", ""},
      // A "/" separates as a "\" does, also mixed with them.
      {"Z:/tmp/run 1/Nocteva.scr", "Z:/tmp/run 1"},
      {"C:/Nocteva.scr", "C:\\"},
      {"C:\\Apps/Nocteva/Nocteva.scr", "C:\\Apps/Nocteva"},
      {"C:/Apps/Nocteva\\Nocteva.scr", "C:/Apps/Nocteva"},
  };
  for (const FolderCase& c : cases) {
    EXPECT_EQ(ProgramFolderOf(c.path), c.folder) << c.path;
  }
}

TEST_F(Paths, ProgramFolderOfKeepsDoubleByteCharactersWhole) {
  SetPathLeadByteTest(IsShiftJisLeadByte);
  // "表示.scr": the second byte of 表 is that of "\".
  const std::string renamed = "C:\\Apps\\Nocteva\\" + kHyo + "\x8E\xA6.scr";
  EXPECT_EQ(ProgramFolderOf(renamed), ProgramFolderOf("C:\\Apps\\Nocteva\\Nocteva.scr"));
  EXPECT_EQ(ProgramFolderOf(renamed), "C:\\Apps\\Nocteva");
  EXPECT_EQ(ProgramFolderOf("C:\\" + kSo + "\\Nocteva.scr"), "C:\\" + kSo);
  EXPECT_EQ(ProgramFolderOf("D:\\" + kHyo + "\\" + kSo + "\\" + kHyo + ".scr"),
            "D:\\" + kHyo + "\\" + kSo);
}

TEST_F(Paths, ThePlatformCallsTakePathsOfUpTo259Characters) {
  // "C:\" and then x's to the length.
  auto path = [](std::size_t characters) {
    return "C:\\" + std::string(characters - 3, 'x');
  };
  EXPECT_EQ(PathCharacters(path(259)), 259u);
  EXPECT_FALSE(PathTooLongForCalls(path(259)));
  EXPECT_TRUE(PathTooLongForCalls(path(260)));
  EXPECT_TRUE(PathTooLongForCalls(path(300)));

  // A double-byte character is one character, also when its second byte is
  // that of "\": 130 of them and "C:\" are 133 characters in 263 bytes.
  std::string japanese = "C:\\";
  for (int i = 0; i < 130; ++i) japanese += kHyo;
  EXPECT_EQ(PathCharacters(japanese), 263u) << "one byte per character";
  SetPathLeadByteTest(IsShiftJisLeadByte);
  EXPECT_EQ(PathCharacters(japanese), 133u);
  EXPECT_FALSE(PathTooLongForCalls(japanese));
  EXPECT_TRUE(PathTooLongForCalls(japanese + std::string(127, 'x')));
}

TEST(HostFilePath, JoinsWithOneBackslash) {
  EXPECT_EQ(HostFilePath("C:\\Program Files\\Nocteva", "Nocteva.dll"),
            "C:\\Program Files\\Nocteva\\Nocteva.dll");
  // At a drive root the folder keeps its "\", and the platform accepts two.
  EXPECT_EQ(HostFilePath("C:\\", "Nocteva.ini"), "C:\\\\Nocteva.ini");
}

}  // namespace
