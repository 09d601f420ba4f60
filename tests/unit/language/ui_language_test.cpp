// The language of the host's texts from the user's display language: the
// primary language decides, whatever the sub-language.
#include "language/ui_language.h"

#include <gtest/gtest.h>

namespace {

TEST(LanguageForDisplay, JapaneseOnlyForAJapaneseDisplayLanguage) {
  struct Case {
    uint16_t langId;
    UiLanguage expected;
    const char* what;
  };
  const Case cases[] = {
      {0x0411, UiLanguage::kJapanese, "Japanese (Japan)"},
      {0x0011, UiLanguage::kJapanese, "Japanese, neutral sub-language"},
      {0x0811, UiLanguage::kJapanese, "Japanese with another sub-language"},
      {0x0409, UiLanguage::kEnglish, "English (United States)"},
      {0x0809, UiLanguage::kEnglish, "English (United Kingdom)"},
      {0x0407, UiLanguage::kEnglish, "German"},
      {0x0804, UiLanguage::kEnglish, "Chinese (Simplified)"},
      {0x0412, UiLanguage::kEnglish, "Korean"},
      {0x0000, UiLanguage::kEnglish, "neutral"},
      {0x0400, UiLanguage::kEnglish, "the user's default, unresolved"},
      // Primary languages are ten bits: 0x111 is not Japanese's 0x11.
      {0x0111, UiLanguage::kEnglish, "primary language 0x111"},
      {0x0C11, UiLanguage::kJapanese, "primary 0x11 under sub-language 3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageForDisplay(c.langId), c.expected) << c.what;
  }
}

}  // namespace
