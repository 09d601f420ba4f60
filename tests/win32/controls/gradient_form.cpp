/*
 * Fills a runtime form's backing image with one-pixel-high stripes before showing it, so tests can
 * compare painted pixels with RowColour.
 */
#include "gradient_form.h"

#include "runtime/win32_form.h"

struct GradientForm::Parts {
  Parts() : form(Options()) {}
  static FormOptions Options() {
    FormOptions options;
    options.kind = FormKind::kHiddenTopLevel;
    options.caption = "Gradient Form";
    return options;
  }
  Form form;
};

GradientForm::GradientForm(int width, int height) : parts_(new Parts) {
  Form& form = parts_->form;
  form.Load();
  form.MovePixels(100, 100, width, height);
  for (int y = 0; y < height; ++y) {
    HBRUSH brush = CreateSolidBrush(RowColour(y));
    const RECT row = {0, y, width, y + 1};
    FillRect(form.BackingDC(), &row, brush);
    DeleteObject(brush);
  }
  form.Show();
  form.Refresh();
}

// Defined here because unique_ptr can delete Parts only where that type is complete.
GradientForm::~GradientForm() { parts_->form.Unload(); }

HWND GradientForm::Handle() const { return parts_->form.Handle(); }

// Row 20 gives (40, 180, 80); the masks wrap each channel, red returning to 0 at row 128.
COLORREF GradientForm::RowColour(int y) {
  return RGB((2 * y) & 0xFF, (200 - y) & 0xFF, (60 + y) & 0xFF);
}
