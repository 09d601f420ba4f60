// The one reader of the user's display language: the Windows language
// identifier of the user interface (GetUserDefaultUILanguage, Windows 2000
// and later, looked up at run time so that the host still starts where
// kernel32 lacks it; there the user's default language, GetUserDefaultLangID,
// stands in for it).
#pragma once

#include <cstdint>

uint16_t UserDisplayLanguage();
