/*
 * Records key states for polling; Press also sets an Escape mark that outlasts the release until
 * TakeEscapePress clears it.
 */
#include "core/key_table.h"

#include <cstring>

KeyTable::KeyTable() { std::memset(down_, 0, sizeof down_); }

void KeyTable::Press(uintptr_t virtualKey) {
  if (virtualKey < kSize) down_[virtualKey] = 1;
  if (virtualKey == kEscape) escapePressed_ = true;
}

void KeyTable::Release(uintptr_t virtualKey) {
  if (virtualKey < kSize) down_[virtualKey] = 0;
}

// The signed argument needs a check for negative codes as well.
bool KeyTable::IsDown(int virtualKey) const {
  return virtualKey >= 0 && virtualKey < kSize && down_[virtualKey] != 0;
}

bool KeyTable::TakeEscapePress() {
  const bool pressed = escapePressed_;
  escapePressed_ = false;
  return pressed;
}
