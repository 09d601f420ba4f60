// PropertyStore: the property store a container keeps for each composite
// control in its saved form: a key maps to a value (a number, a text or a
// font).
//
// - Write(key, value, default): stores the value, unless it equals the
//   default, in which case nothing is stored for the key (an earlier value of
//   the key is dropped, so the store always reads back what was written).
// - Read(key, default): the stored value, or the default when the key is
//   missing.
// - A default given as the text "1" or "0" counts as equal to the numbers 1
//   and 0; otherwise values of different kinds are never equal.
// - Keys() lists the stored keys in the order they were first written, so a
//   test can see what a save left out.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "controls/font_description.h"

using PropertyValue = std::variant<int32_t, std::string, FontDescription>;

bool SamePropertyValue(const PropertyValue& value, const PropertyValue& defaultValue);

// The number a value stands for: numbers as they are, the texts "0" / "1" and
// other decimal texts read as numbers; false for a font or other text.
bool PropertyNumber(const PropertyValue& value, int32_t* number);

class PropertyStore {
 public:
  void Write(const std::string& key, const PropertyValue& value,
             const PropertyValue& defaultValue);
  PropertyValue Read(const std::string& key, const PropertyValue& defaultValue) const;
  bool Has(const std::string& key) const;
  std::vector<std::string> Keys() const;

 private:
  std::vector<std::pair<std::string, PropertyValue>> entries_;
};
