// GradientForm: a real form of the form runtime, shown, whose backing image
// holds a vertical gradient with a colour of its own on every row, for the
// tests of a transparent Command on a form. Kept apart from the button's
// headers, which name the mouse buttons in their own way.
#pragma once

#include <windows.h>

#include <memory>

class GradientForm {
 public:
  // A top-level form of width x height client pixels at 100,100.
  GradientForm(int width, int height);
  ~GradientForm();
  GradientForm(const GradientForm&) = delete;
  GradientForm& operator=(const GradientForm&) = delete;

  HWND Handle() const;
  // The gradient's colour on client row y.
  static COLORREF RowColour(int y);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
