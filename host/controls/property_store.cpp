/*
 * Keeps a control's saved properties as an ordered list of key and value pairs, searched linearly.
 * Write uses SamePropertyValue to leave defaults out, so Read must be given the same default to
 * get such a value back.
 */
#include "controls/property_store.h"

#include <algorithm>
#include <cstdlib>

bool PropertyNumber(const PropertyValue& value, int32_t* number) {
  if (const auto* n = std::get_if<int32_t>(&value)) {
    *number = *n;
    return true;
  }
  const auto* text = std::get_if<std::string>(&value);
  // strtoll would read an empty text as 0 with nothing left over, so it is refused first.
  if (text == nullptr || text->empty()) return false;
  char* end = nullptr;
  long long parsed = std::strtoll(text->c_str(), &end, 10);
  // Rejects trailing characters such as "12x". Overflowing text is clamped by strtoll to a 64-bit
  // limit, which the range test also refuses.
  if (*end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
  *number = static_cast<int32_t>(parsed);
  return true;
}

bool SamePropertyValue(const PropertyValue& value, const PropertyValue& defaultValue) {
  // The texts "1" and "0" given as a default stand for the numbers.
  if (const auto* text = std::get_if<std::string>(&defaultValue)) {
    if ((*text == "1" || *text == "0") && std::holds_alternative<int32_t>(value)) {
      return std::get<int32_t>(value) == (*text == "1" ? 1 : 0);
    }
  }
  return value == defaultValue;
}

void PropertyStore::Write(const std::string& key, const PropertyValue& value,
                          const PropertyValue& defaultValue) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const auto& entry) { return entry.first == key; });
  if (SamePropertyValue(value, defaultValue)) {
    // A key dropped here and stored again later goes to the end of the list.
    if (it != entries_.end()) entries_.erase(it);
    return;
  }
  if (it != entries_.end()) {
    // Overwriting in place keeps the key's position in Keys().
    it->second = value;
  } else {
    entries_.emplace_back(key, value);
  }
}

PropertyValue PropertyStore::Read(const std::string& key,
                                  const PropertyValue& defaultValue) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return entry.second;
  }
  return defaultValue;
}

bool PropertyStore::Has(const std::string& key) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const auto& entry) { return entry.first == key; });
}

std::vector<std::string> PropertyStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& entry : entries_) keys.push_back(entry.first);
  return keys;
}
