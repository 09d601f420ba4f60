// The mouse buttons and shift keys as the form runtime reports them in its
// mouse events, and as the Command button's state machine takes them: bits,
// so that a move can give every button held at once. Platform-free.
#pragma once

enum MouseButton : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftState : int { kShift = 1, kCtrl = 2, kAlt = 4 };
