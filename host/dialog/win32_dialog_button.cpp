#include "dialog/win32_dialog_button.h"

#include <utility>

#include "controls/property_store.h"
#include "controls/win32_command.h"
#include "language/shown_texts.h"

namespace {

// The buttons' font: the language's face, at the size and weight of the
// container's default caption font ("ＭＳ Ｐゴシック" 9.75 pt in the
// Japanese set, which is that default, for Japanese).
FontDescription CaptionFontOf(UiLanguage language) {
  FontDescription font = DefaultCaptionFont();
  const ShownFont face = ShownFontOf(language);
  font.face = face.face;
  font.charset = face.charset;
  return font;
}

// The properties the dialog's buttons are saved with: their caption and
// font; everything else takes the stored defaults.
PropertyStore StoredProperties(const std::string& caption, const FontDescription& font) {
  PropertyStore store;
  store.Write("Caption", caption, std::string("Command"));
  store.Write("Font", font, FontDescription{});
  return store;
}

}  // namespace

DialogButton::DialogButton(HWND parent, const TwipsRect& place,
                           const std::string& caption, UiLanguage language,
                           int controlId)
    : button_(new Win32Command(parent, place,
                               StoredProperties(caption, CaptionFontOf(language)),
                               CaptionFontOf(language), controlId)) {}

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
