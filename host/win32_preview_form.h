// Win32PreviewForm: the preview form Velmora_R inside the display settings'
// preview pane. A borderless black form captioned "Preview Window", not in
// the task bar, holding the windowless image Img_Prev with the preview
// still (the RCDATA resource IDR_PREVIEW_STILL of the given module).
//
// Run takes the preview steps in order: the pane's handle from the argument
// text; a handle that is 0, not a window, or the desktop's own window ends
// the host at once (desktop.EndProcess); the pane's window rectangle; the form's size for it
// (PreviewSizeFor); the form loaded hidden; WS_CHILD added to its style
// word; the pane made its parent; the form placed at 0, 0 with the pane's
// size (in pixels, so a pane too large for 16-bit twips is still filled);
// Img_Prev at 0, 0 with the same size, showing the still at its own size
// from its top-left corner, black elsewhere; the form shown. When the pane
// is destroyed the form goes with it, and with it the host's last form.
//
// The pane is also watched: every 500 ms a timer asks whether it is still a
// window, and once it is not the host ends (desktop.EndProcess). A pane whose
// program was killed goes without a word to the host: the form's window is
// taken away with it and no destroy message comes, so without the watch the
// host would stay for good with no window. The timer runs on a hidden window
// of the host's own, which nothing outside can take away.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/desktop_api.h"
#include "runtime/win32_form.h"
#include "runtime/win32_picture.h"
#include "runtime/win32_timer.h"

extern const char kPreviewFormCaption[];  // "Preview Window"
extern const unsigned kPaneWatchMilliseconds;  // 500

class Win32PreviewForm {
 public:
  Win32PreviewForm(DesktopApi& desktop, HMODULE resources);
  Win32PreviewForm(const Win32PreviewForm&) = delete;
  Win32PreviewForm& operator=(const Win32PreviewForm&) = delete;

  // True when the form is shown inside the pane.
  bool Run(const std::string& argumentText);

  Form& Window() { return form_; }
  const ImageControl& ImgPrev() const { return imgPrev_; }
  // The still, or null when the resource is missing or does not decode.
  const Picture* Still() const { return still_.get(); }

 private:
  DesktopApi& desktop_;
  HMODULE resources_;
  std::unique_ptr<Picture> still_;
  ImageControl imgPrev_;
  Form form_;
  // The pane watch: its window, then the timer on it (released first). The
  // window is hidden, top-level and has no caption; it is never loaded, so
  // it does not count among the host's forms.
  Form watchWindow_;
  std::unique_ptr<Win32Timer> paneWatch_;
};
