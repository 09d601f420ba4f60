// KeyTable: which keys are down, one byte per virtual-key code (0..255).
// The window procedure writes it from key-down / key-up messages; the main
// loop reads only the Escape entry. Codes of 256 or more are not recorded.
//
// Beside the table it remembers that Escape went down since the main loop
// last asked (TakeEscapePress). A quick tap delivers the key-down and the
// key-up in the same drain of the message queue, so the table alone would
// show Escape up again by the time the loop looks.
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

  // True when Escape was pressed since the previous call; clears the mark.
  bool TakeEscapePress();

 private:
  uint8_t down_[kSize];
  bool escapePressed_ = false;
};
