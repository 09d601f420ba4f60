// DialogButton: one Command button of the settings dialog, kept behind a
// narrow face so the dialog's form code needs no button headers. It creates
// the button window in `parent` at a twips place with the stored caption and
// font the dialog's buttons carry (the dialog's language's face at 9.75 pt,
// weight 400, in that face's character set: "ＭＳ Ｐゴシック" in the Japanese
// set for Japanese) and passes Initialize, Enabled and Click through.
// CanTakeFocus reads the button's Enabled field without the repaint that a
// read of the Enabled property makes, for the form's tab order.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "dialog/dialog_layout.h"
#include "language/ui_language.h"

class Win32Command;

class DialogButton {
 public:
  // caption: UTF-8.
  DialogButton(HWND parent, const TwipsRect& place, const std::string& caption,
               UiLanguage language, int controlId);
  ~DialogButton();
  DialogButton(const DialogButton&) = delete;
  DialogButton& operator=(const DialogButton&) = delete;

  void Initialize();
  void SetEnabled(bool enabled);
  bool Enabled();
  bool CanTakeFocus();
  void SetClickHandler(std::function<void()> handler);
  HWND Handle() const;

 private:
  std::unique_ptr<Win32Command> button_;
};
