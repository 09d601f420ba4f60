// The dialog's two background gradients as colours of one-pixel lines: for a
// surface H pixels high, line y (0 to H inclusive) gets the shade
// d = |sin(y / (H / 3.142))| x 220, rounded with halves to even. The form
// draws red d, green d, blue d + 30 (dark blue at the edges, pale in the
// middle); the inner panel draws the grey d + 30 in every channel.
#pragma once

#include <cstdint>

struct LineColour {
  uint8_t r, g, b;
};

// The shade of line y of a surface `height` pixels high; 0 for a height of
// 0 or less, where no gradient is drawn.
int GradientShade(int y, int height);
LineColour FormLineColour(int y, int height);
LineColour PanelLineColour(int y, int height);
