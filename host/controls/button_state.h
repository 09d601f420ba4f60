// The states of a Command button and the six pictures its frame is cut from.
//
// ButtonState: 0 Unset (never initialised), 1 Idle (no focus, pointer
// elsewhere), 2 Hover (pointer over the button, no focus), 3 Focused (focus,
// pointer elsewhere, or a press dragged off), 4 FocusedHover (focus and
// pointer over the button).
// StatePicture: the picture a repaint uses; the numbering is the order of
// the pictures' resources.
#pragma once

#include <cstdint>

enum class ButtonState : uint8_t {
  Unset = 0,
  Idle = 1,
  Hover = 2,
  Focused = 3,
  FocusedHover = 4,
};

enum class StatePicture : uint8_t {
  Normal = 0,
  HighLight = 1,
  Pressed = 2,
  Selected = 3,
  HighLightSelect = 4,
  Disable = 5,
};
constexpr int kStatePictureCount = 6;

const char* StatePictureName(StatePicture picture);
const char* ButtonStateName(ButtonState state);
