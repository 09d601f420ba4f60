/*
 * Gives each button state and picture a fixed text name, spelled as its enumerator. A value
 * outside the enumeration matches no case and yields "?", so the result is never null; it is a
 * literal and must not be freed.
 */
#include "controls/button_state.h"

const char* StatePictureName(StatePicture picture) {
  switch (picture) {
    case StatePicture::Normal: return "Normal";
    case StatePicture::HighLight: return "HighLight";
    case StatePicture::Pressed: return "Pressed";
    case StatePicture::Selected: return "Selected";
    case StatePicture::HighLightSelect: return "HighLightSelect";
    case StatePicture::Disable: return "Disable";
  }
  return "?";
}

const char* ButtonStateName(ButtonState state) {
  switch (state) {
    case ButtonState::Unset: return "Unset";
    case ButtonState::Idle: return "Idle";
    case ButtonState::Hover: return "Hover";
    case ButtonState::Focused: return "Focused";
    case ButtonState::FocusedHover: return "FocusedHover";
  }
  return "?";
}
