// The check of a settings copy's bytes before it takes the place of the
// settings file: read as a plain file, the copy must hold the keys just
// written with their values, and every other line of the file it was made
// from, in the same order. The platform's profile writer rewrites the whole
// file and may say it succeeded when the disk took only part of it; a copy
// cut short loses its last lines, and this is where that shows.
//
// The bytes are read the way the profile functions read a file: lines end
// at "\n"; blanks (and CR, ^Z) around a line, around the "=" of a key and
// blank lines do not count, since the platform's writer may change them; a
// line "[name]" starts the section name (text after the last "]" is
// dropped, as the platform drops it); section and key names are compared
// without regard to ASCII case. The first section of the given name is the
// one whose keys count, and in it the first line of each key.
#pragma once

#include <string>
#include <vector>

struct SettingsKeyValue {
  std::string key;
  std::string value;
};

// text without the blanks (space, tab, CR, LF, VT, FF, ^Z) at its two ends.
std::string TrimProfileBlanks(const std::string& text);

// True when copyBytes hold, in the first section `section`, each of keys
// with its value (blanks at the value's ends aside), and every line of
// liveBytes that is not one of those keys, in order.
bool CopyHoldsTheSave(const std::string& liveBytes,
                      const std::string& copyBytes, const std::string& section,
                      const std::vector<SettingsKeyValue>& keys);
