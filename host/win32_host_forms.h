// Win32HostForms: the three ways the entry procedure hands over, on the
// running system: the preview form inside the pane (Win32PreviewForm), the
// settings dialog shown modally in the host's language with the program's
// icon IDI_NOCTEVA at the screen's small and big icon sizes
// (ShowSettingsDialogModal), and the hidden run form (Win32RunForm) with the
// platform's media service attached to the music module. The forms live as
// long as this object, which lives for the process. The preview and the
// dialog join the thread's COM apartment as they start (the run form's music
// joins it through the media service).
#pragma once

#include <memory>
#include <string>

#include "entry.h"
#include "language/ui_language.h"
#include "music/music_operations.h"
#include "platform/desktop_api.h"
#include "platform/profile_api.h"
#include "win32_preview_form.h"
#include "win32_run_form.h"

class Win32HostForms final : public HostForms {
 public:
  Win32HostForms(DesktopApi& desktop, ProfileApi& profile, MusicOperations& music,
                 std::string hostFolder, UiLanguage language);
  ~Win32HostForms() override;

  void RunPreview(const std::string& argumentText) override;
  void ShowSettingsDialog() override;
  void LoadRunForm(const std::string& argumentText) override;

 private:
  DesktopApi& desktop_;
  ProfileApi& profile_;
  MusicOperations& music_;
  std::string hostFolder_;
  UiLanguage language_;
  std::unique_ptr<Win32PreviewForm> preview_;
  std::unique_ptr<Win32RunForm> runForm_;
  bool mediaAttached_ = false;
};
