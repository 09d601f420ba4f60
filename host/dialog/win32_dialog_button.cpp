/*
 * Wraps a Win32Command and forwards each call to its logic object or window handle. The
 * constructor creates the button from a property store built for the caption, so the form code
 * passes only parent, place, caption and id.
 */
#include "dialog/win32_dialog_button.h"

#include <utility>

#include "controls/property_store.h"
#include "controls/win32_command.h"

namespace {

// The properties the dialog's buttons are saved with: their caption and
// font; everything else takes the stored defaults.
PropertyStore StoredProperties(const std::string& caption) {
  PropertyStore store;
  store.Write("Caption", caption, std::string("Command"));
  const FontDescription font = DefaultCaptionFont();
  store.Write("Font", font, FontDescription{});
  return store;
}

}  // namespace

DialogButton::DialogButton(HWND parent, const TwipsRect& place,
                           const std::string& caption, int controlId)
    : button_(new Win32Command(parent,
                               place,
                               StoredProperties(caption), DefaultCaptionFont(),
                               controlId)) {}

// Defined here and not in the header, because unique_ptr needs the complete Win32Command to delete
// it and the header only declares the class.
DialogButton::~DialogButton() = default;

void DialogButton::Initialize() { button_->Logic().Initialize(); }

void DialogButton::SetEnabled(bool enabled) {
  button_->Logic().SetEnabled(enabled);
}

bool DialogButton::Enabled() { return button_->Logic().Enabled(); }

// Reads the field, not Enabled(), so asking during tabbing causes no repaint.
bool DialogButton::CanTakeFocus() { return button_->Logic().EnabledField(); }

void DialogButton::SetClickHandler(std::function<void()> handler) {
  button_->Logic().SetClickHandler(std::move(handler));
}

HWND DialogButton::Handle() const { return button_->Handle(); }
