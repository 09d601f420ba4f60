// The key table: press and release per virtual-key code, codes outside the
// table ignored rather than written past its end.
#include "core/key_table.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyTable, StartsWithEveryKeyUp) {
  KeyTable keys;
  for (int code = 0; code < KeyTable::kSize; ++code) {
    EXPECT_FALSE(keys.IsDown(code)) << code;
  }
}

TEST(KeyTable, ReleaseUndoesPressForThatKeyOnly) {
  KeyTable keys;
  keys.Press(KeyTable::kEscape);
  keys.Press(0x41);
  EXPECT_TRUE(keys.IsDown(KeyTable::kEscape));
  keys.Release(KeyTable::kEscape);
  EXPECT_FALSE(keys.IsDown(KeyTable::kEscape));
  EXPECT_TRUE(keys.IsDown(0x41));
}

TEST(KeyTable, CodesOutsideTheTableAreNotRecorded) {
  KeyTable keys;
  for (uintptr_t code : {uintptr_t{256}, uintptr_t{256 + KeyTable::kEscape},
                         uintptr_t{0x10000 + KeyTable::kEscape}}) {
    keys.Press(code);
  }
  for (int code = 0; code < KeyTable::kSize; ++code) {
    EXPECT_FALSE(keys.IsDown(code)) << code;
  }
  EXPECT_FALSE(keys.IsDown(256));
  EXPECT_FALSE(keys.IsDown(-1));
}

TEST(KeyTable, RemembersAnEscapePressUntilTaken) {
  KeyTable keys;
  EXPECT_FALSE(keys.TakeEscapePress());
  keys.Press(0x41);
  keys.Press(256 + KeyTable::kEscape);
  EXPECT_FALSE(keys.TakeEscapePress());

  // A tap: down and up before anyone looks.
  keys.Press(KeyTable::kEscape);
  keys.Release(KeyTable::kEscape);
  EXPECT_FALSE(keys.IsDown(KeyTable::kEscape));
  EXPECT_TRUE(keys.TakeEscapePress());
  EXPECT_FALSE(keys.TakeEscapePress());
}

}  // namespace
