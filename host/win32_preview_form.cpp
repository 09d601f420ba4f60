#include "win32_preview_form.h"

#include <cstdint>

#include "command_line.h"
#include "host_resources.h"
#include "preview_layout.h"

const char kPreviewFormCaption[] = "Preview Window";
const unsigned kPaneWatchMilliseconds = 500;

namespace {

FormOptions PreviewFormOptions() {
  FormOptions options;
  options.kind = FormKind::kHiddenTopLevel;
  options.caption = kPreviewFormCaption;
  options.backColor = RGB(0, 0, 0);
  return options;
}

}  // namespace

Win32PreviewForm::Win32PreviewForm(DesktopApi& desktop, HMODULE resources)
    : desktop_(desktop),
      resources_(resources),
      form_(PreviewFormOptions()),
      watchWindow_(FormOptions{}) {}

bool Win32PreviewForm::Run(const std::string& argumentText) {
  // The pane's handle. One that names no window would leave a form of no
  // size that belongs to no pane and never goes; the desktop's own window
  // would get a black form over the whole screen that nothing takes away,
  // as the desktop never goes: either ends the host at once instead.
  const int32_t handle = PreviewHandle(argumentText);
  HWND pane = reinterpret_cast<HWND>(static_cast<intptr_t>(handle));
  if (handle == 0 || !IsWindow(pane) || pane == GetDesktopWindow()) {
    desktop_.EndProcess();
    return false;
  }

  RECT rect = {};
  GetWindowRect(pane, &rect);
  const PreviewSize size =
      PreviewSizeFor(PaneRect{rect.left, rect.top, rect.right, rect.bottom});

  // Loading the form loads its picture.
  form_.OnLoad = [this] {
    still_ = Picture::FromResource(resources_, IDR_PREVIEW_STILL);
    imgPrev_.SetPicture(still_.get());
  };
  form_.OnPaint = [this](HDC dc) { imgPrev_.Paint(dc); };
  if (!form_.Load()) return false;
  HWND window = form_.Handle();

  SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | WS_CHILD);
  SetParent(window, pane);
  // In pixels, the pane's own size (see preview_layout.h).
  form_.MovePixels(0, 0, size.widthPixels, size.heightPixels);
  imgPrev_.Place(0, 0, size.widthPixels, size.heightPixels);
  form_.Show();

  // A pane destroyed in the usual way takes the form with it, and the
  // form's unload ends the host; the watch ends it when the pane went
  // without that word.
  if (watchWindow_.Create()) {
    paneWatch_ = std::make_unique<Win32Timer>(watchWindow_, [this, pane] {
      if (IsWindow(pane)) return;
      paneWatch_->SetEnabled(false);
      desktop_.EndProcess();
    });
    paneWatch_->SetInterval(kPaneWatchMilliseconds);
    paneWatch_->SetEnabled(true);
  }
  return true;
}
