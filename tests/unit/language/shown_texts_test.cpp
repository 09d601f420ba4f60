// The tables of shown texts: every text there in both languages, the
// English one English throughout (plain ASCII, so that any Western face
// shows it) and a translation of the Japanese wherever the Japanese has
// words to translate.
#include "language/shown_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

bool Ascii(const std::string& text) {
  for (const unsigned char c : text) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

// Only a name, a symbol and the credit line, which is English already, read
// the same in both languages.
TEST(ShownTexts, EveryTextIsThereAndTheEnglishIsEnglish) {
  const std::set<ShownText> same = {ShownText::kFileButton, ShownText::kCreditLine,
                                    ShownText::kMessageCaption};
  for (int i = 0; i < kShownTextCount; ++i) {
    const auto id = static_cast<ShownText>(i);
    const char* japanese = ShownTextIn(UiLanguage::kJapanese, id);
    const char* english = ShownTextIn(UiLanguage::kEnglish, id);
    ASSERT_NE(japanese, nullptr) << "id " << i;
    ASSERT_NE(english, nullptr) << "id " << i;
    EXPECT_STRNE(japanese, "") << "id " << i;
    EXPECT_STRNE(english, "") << "id " << i;
    EXPECT_TRUE(Ascii(english)) << "id " << i << ": " << english;
    if (same.count(id)) {
      EXPECT_STREQ(english, japanese) << "id " << i;
    } else {
      EXPECT_STRNE(english, japanese) << "id " << i << " is not translated";
    }
  }
}

}  // namespace
