// UiLanguage: the language of every text the host shows a person, chosen
// once as the host starts, from the user's display language: Japanese for a
// user whose Windows speaks Japanese, English for everyone else. What is not
// read (the settings file, the window titles the host looks for, the media
// commands) never depends on it.
#pragma once

#include <cstdint>

enum class UiLanguage : uint8_t { kJapanese, kEnglish };
constexpr int kUiLanguageCount = 2;

// The language for a user whose display language is the Windows language
// identifier `langId` (GetUserDefaultUILanguage): Japanese when its primary
// language (the low 10 bits) is LANG_JAPANESE (0x11), whatever its
// sub-language; English for any other, the neutral ones included.
UiLanguage LanguageForDisplay(uint16_t langId);
