// The check of a settings copy's plain bytes: the keys with their values in
// the first "Section", every other line of the file kept in order, whatever
// the platform's writer does to blanks and line ends, and a copy cut short
// or changed refused.
#include "settings/settings_copy_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The numbers carry a leading blank, as the save passes them. The check must accept both "Kind= 2"
// and "Kind=2", since the platform's writer may drop that blank.
const std::vector<SettingsKeyValue> kKeys = {
    {"Kind", " 2"}, {"Repeat", " 0"}, {"File", "E:\\a.wav"}};

// Kind and Repeat stand in the section with old values and File is missing, so a good copy has two
// lines replaced and one added. The blanks around "Volume = 7", the empty line and the line
// without a "=" are there to be compared loosely or exactly, as the cases below need.
const char kLive[] =
    "; my notes\n"
    "[Section]\n"
    "Kind=1\n"
    "  Volume = 7  \n"
    "Repeat=3\n"
    "\n"
    "[Other]\n"
    "Colour=blue\n"
    "a line of its own\n";

struct CopyCase {
  const char* name;
  const char* copy;
  // Whether the copy may take the live file's place.
  bool holds;
};

// A copy passes when its keys hold the new values and the other lines match the live file's in
// order, with blank lines and blanks around the "=" left out of the comparison. In the row with
// the last line cut all three keys are intact, so only the comparison of the user's lines can
// refuse it. In the row with File under [Other] the value is right and only its place is wrong.
TEST(SettingsCopyCheck, KeysWrittenAndEveryOtherLineKept) {
  const CopyCase cases[] = {
      {"as the platform's writer puts it back: CR LF, no blank lines, no "
       "blanks around the =, the value's leading blank dropped, a blank line "
       "before each section",
       "; my notes\r\n\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "File=E:\\a.wav\r\n\r\n[Other]\r\nColour=blue\r\na line of its own\r\n",
       true},
      {"as written, blanks kept, key names in another case",
       "; my notes\n[Section]\nKIND= 2\n  Volume = 7  \nrepeat= 0\nfile=E:\\a.wav\n"
       "\n[Other]\nColour=blue\na line of its own\n",
       true},
      {"the last line cut",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "File=E:\\a.wav\r\n[Other]\r\nColour=blue\r\na line of",
       false},
      {"the last section gone",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "File=E:\\a.wav\r\n",
       false},
      {"empty", "", false},
      {"a line of the user's changed",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=8\r\nRepeat=0\r\n"
       "File=E:\\a.wav\r\n[Other]\r\nColour=blue\r\na line of its own\r\n",
       false},
      {"lines out of order",
       "[Section]\r\n; my notes\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "File=E:\\a.wav\r\n[Other]\r\nColour=blue\r\na line of its own\r\n",
       false},
      {"a key with another value",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "File=E:\\b.wav\r\n[Other]\r\nColour=blue\r\na line of its own\r\n",
       false},
      {"a key missing",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nFile=E:\\a.wav\r\n"
       "[Other]\r\nColour=blue\r\na line of its own\r\n",
       false},
      {"a key only in another section",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\n"
       "[Other]\r\nColour=blue\r\na line of its own\r\nFile=E:\\a.wav\r\n",
       false},
      {"a key without its =",
       "; my notes\r\n[Section]\r\nKind=2\r\nVolume=7\r\nRepeat=0\r\nFile\r\n"
       "[Other]\r\nColour=blue\r\na line of its own\r\n",
       false},
  };
  for (const CopyCase& c : cases) {
    EXPECT_EQ(CopyHoldsTheSave(kLive, c.copy, "Section", kKeys), c.holds)
        << c.name;
  }
}

// A profile lookup stops at the first match, so later lines of the same name are ordinary lines to
// the check and must survive unchanged.
TEST(SettingsCopyCheck, OnlyTheFirstLineOfAKeyInTheFirstSectionIsTheKey) {
  // The second Kind line and the second Section are the user's: they stay.
  const char live[] =
      "[Section]\nKind=1\nKind=9\n[Section]\nRepeat=5\n";
  // Kind=1 becomes Kind=2 while Kind=9 stays. The first section has no Repeat, so Repeat=0 is
  // added there and the Repeat=5 of the second section is left alone.
  EXPECT_TRUE(CopyHoldsTheSave(
      live, "[Section]\nKind=2\nKind=9\nRepeat=0\nFile=E:\\a.wav\n[Section]\nRepeat=5\n",
      "Section", kKeys));
  EXPECT_FALSE(CopyHoldsTheSave(
      live, "[Section]\nKind=2\nRepeat=0\nFile=E:\\a.wav\n[Section]\nRepeat=5\n",
      "Section", kKeys))
      << "the user's second Kind line lost";
  EXPECT_FALSE(CopyHoldsTheSave(
      live, "[Section]\nKind=2\nKind=9\nFile=E:\\a.wav\n[Section]\nRepeat=0\n",
      "Section", kKeys))
      << "the repeat key only in the second Section";
}

TEST(SettingsCopyCheck, TheSectionNameInAnotherCaseIsTheSection) {
  EXPECT_TRUE(CopyHoldsTheSave("[SECTION]\nKind=1\n",
                               "[SECTION]\nKind=2\nRepeat=0\nFile=E:\\a.wav\n",
                               "Section", kKeys));
  // The first header that matches without regard to case is the section, even when a later one
  // matches letter for letter. File stands under the later one, so it counts as missing.
  EXPECT_FALSE(CopyHoldsTheSave("[SECTION]\nKind=1\n",
                                "[SECTION]\nKind=2\nRepeat=0\n[Section]\nFile=E:\\a.wav\n",
                                "Section", kKeys));
}

TEST(SettingsCopyCheck, ANewFileHoldsTheKeysAlone) {
  // With an empty live file there are no user lines to find again, and the blank line in front of
  // the header is ignored.
  EXPECT_TRUE(CopyHoldsTheSave(
      "", "\r\n[Section]\r\nKind=2\r\nRepeat=0\r\nFile=E:\\a.wav\r\n", "Section",
      kKeys));
  // Empty values are values.
  EXPECT_TRUE(CopyHoldsTheSave("", "[Section]\nKind=\nRepeat=\nFile=\n", "Section",
                               {{"Kind", ""}, {"Repeat", " "}, {"File", ""}}));
}

TEST(SettingsCopyCheck, TrimsTheProfileBlanks) {
  // The literal is split after \x1A because the "a" that follows is a hex digit and would be read
  // as part of the escape. The blank between "a" and "b" stays: only the ends are trimmed.
  EXPECT_EQ(TrimProfileBlanks(" \t\r\n\x1A" "a b\v\f "), "a b");
  EXPECT_EQ(TrimProfileBlanks("   "), "");
}

}  // namespace
