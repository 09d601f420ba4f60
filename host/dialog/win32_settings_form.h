// SettingsForm: the settings dialog Velmora_P as a Win32 form, its texts and
// font in the language it is given (shown_texts.h). It holds the
// dialog's windows (the form "<Nocteva>", the inner panel Pic_C(0), the
// combo box BGM_Repeat and the three Command buttons), paints the two
// gradients and the windowless controls (labels, the caption frame, the
// marks, the file label) into the forms' backing images, and turns the
// form's events into calls of the platform-free SettingsDialog.
//
// Load() makes every window and runs the form's load steps (placement of a
// client area of 7440 x 3645 twips, Initialize of the buttons, marks and
// enabling, combo text and list, file label, the opening animation from the
// mouse position); ShowModal() shows it, with the focus on the first enabled
// of BGM_Repeat, Cmd_File(0), Cmd_Set and Cmd_Can (Tab and Shift+Tab go
// round them), and returns once it has been unloaded (Cmd_Set after a save
// that reached the file, Cmd_Can, the close box or Alt+F4), each way with
// the closing animation while the window is still on screen. A save that
// did not reach the file is told in a message box owned by the dialog, and
// the dialog stays open. The windows are released in reverse order of their
// making when the object goes.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "language/ui_language.h"
#include "platform/profile_api.h"
#include "runtime/win32_form.h"
#include "settings/host_settings.h"

class SettingsForm {
 public:
  // icons: the window's, the program's own (not owned); without them the
  // window shows none.
  SettingsForm(HostSettingsRecord& settings, ProfileApi& profile,
               const std::string& hostFolder, UiLanguage language,
               FormIcons icons = {});
  ~SettingsForm();
  SettingsForm(const SettingsForm&) = delete;
  SettingsForm& operator=(const SettingsForm&) = delete;

  bool Load();
  void ShowModal();
  // Unloads the form as Cmd_Can does.
  void Unload();
  bool Loaded() const;

  // Windows, for tests: the form, the panel, the combo box, and the
  // buttons Cmd_File(0), Cmd_Set and Cmd_Can.
  HWND FormWindow() const;
  HWND PanelWindow() const;
  HWND RepeatCombo() const;
  HWND FileButton() const;
  HWND SetButton() const;
  HWND CancelButton() const;
  // The form's and the panel's backing images.
  HDC FormImage() const;
  HDC PanelImage() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};
