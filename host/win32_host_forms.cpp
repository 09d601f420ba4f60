/*
 * Turns each way of starting the host into a window. The preview and run forms are held in members
 * and outlast the call that makes them, so the caller's message loop can drive them, while the
 * settings dialog is modal and holds its caller until it closes.
 */
#include "win32_host_forms.h"

#include <windows.h>

#include <utility>

#include "dialog/win32_settings_dialog.h"
#include "host_resources.h"
#include "music/media_service.h"
#include "music/win32_media_service.h"
#include "runtime/win32_com_apartment.h"
#include "runtime/win32_program_icons.h"

// Keeps references to desktop, profile and music, so all three must outlive this object; WinMain
// declares them before it.
Win32HostForms::Win32HostForms(DesktopApi& desktop, ProfileApi& profile,
                               MusicOperations& music, std::string hostFolder,
                               UiLanguage language)
    : desktop_(desktop),
      profile_(profile),
      music_(music),
      hostFolder_(std::move(hostFolder)),
      language_(language) {}

Win32HostForms::~Win32HostForms() {
  // The forms first, then the service they may still use.
  runForm_.reset();
  preview_.reset();
  // Only LoadRunForm sets the flag, so after a preview or settings run nothing is detached.
  if (mediaAttached_) AttachMediaService(nullptr);
}

void Win32HostForms::RunPreview(const std::string& argumentText) {
  JoinComApartment();
  preview_ = std::make_unique<Win32PreviewForm>(desktop_, GetModuleHandleA(nullptr));
  preview_->Run(argumentText);
}

void Win32HostForms::ShowSettingsDialog() {
  JoinComApartment();
  // The icons at the sizes of this screen, for as long as the dialog is open.
  const ProgramIcons icons(GetModuleHandleA(nullptr), IDI_NOCTEVA);
  ShowSettingsDialogModal(profile_, hostFolder_, language_, icons.Forms());
}

void Win32HostForms::LoadRunForm(const std::string& argumentText) {
  // Attached before the form is made, because Load raises the event that starts the music.
  AttachMediaService(&PlatformMediaService());
  mediaAttached_ = true;
  runForm_ = std::make_unique<Win32RunForm>(desktop_, music_, argumentText,
                                            hostFolder_);
  runForm_->Load();
}
