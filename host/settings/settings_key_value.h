// One key of the settings file with the value to give it, both in the
// system's ANSI code page.
#pragma once

#include <string>

struct SettingsKeyValue {
  std::string key;
  std::string value;
};
