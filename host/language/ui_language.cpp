/*
 * Maps a Windows language identifier to a UiLanguage.
 */
#include "language/ui_language.h"

namespace {

constexpr uint16_t kPrimaryLanguageMask = 0x3FF;
constexpr uint16_t kLangJapanese = 0x11;

}  // namespace

UiLanguage LanguageForDisplay(uint16_t langId) {
  // 0x0411 masked leaves 0x11, Japanese; 0x0409 leaves 0x09, English.
  return (langId & kPrimaryLanguageMask) == kLangJapanese ? UiLanguage::kJapanese
                                                          : UiLanguage::kEnglish;
}
