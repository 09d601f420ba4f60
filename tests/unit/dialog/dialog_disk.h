// The fake disk of fake_profile.h for the dialog's tests, with its call log:
// the values the settings file holds, its bytes, and whether a save wrote
// anything at all.
#pragma once

#include <string>
#include <vector>

#include "fake_profile.h"

struct DialogDisk {
  std::vector<std::string> log;
  FakeProfile profile{log};

  // The value of a key in section "Section" as the file on the disk holds
  // it, or "(missing)".
  std::string Saved(const std::string& file, const std::string& key) const {
    std::string value = "(missing)";
    profile.Value(file, "Section", key, &value);
    return value;
  }
  std::string Bytes(const std::string& file) const {
    std::string bytes = "(none)";
    profile.File(file, &bytes);
    return bytes;
  }
  // A file was made or moved.
  bool WroteAnything() const {
    for (const std::string& call : log) {
      if (call.rfind("WriteNewFile", 0) == 0 || call.rfind("MoveOver", 0) == 0) {
        return true;
      }
    }
    return false;
  }
};
