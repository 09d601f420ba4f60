// KeyTable: which keys are down, one byte per virtual-key code (0..255).
// The window procedure writes it from key-down / key-up messages; the main
// loop reads only the Escape entry. Codes of 256 or more are not recorded.
#pragma once

#include <cstdint>

class KeyTable {
 public:
  static constexpr int kSize = 256;
  static constexpr int kEscape = 27;

  KeyTable();

  void Press(uintptr_t virtualKey);
  void Release(uintptr_t virtualKey);
  bool IsDown(int virtualKey) const;

 private:
  uint8_t down_[kSize];
};
