// DialogButton: one Command button of the settings dialog, kept behind a
// narrow face so the dialog's form code needs no button headers. It creates
// the button window in `parent` at a twips place with the stored caption and
// font the dialog's buttons carry ("ＭＳ Ｐゴシック" 9.75 pt, weight 400,
// Japanese character set) and passes Initialize, Enabled and Click through.
// CanTakeFocus reads the button's Enabled field without the repaint that a
// read of the Enabled property makes, for the form's tab order.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "dialog/dialog_layout.h"

class Win32Command;

class DialogButton {
 public:
  // caption: UTF-8.
  DialogButton(HWND parent, const TwipsRect& place, const std::string& caption,
               int controlId);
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
