/*
 * Ties a hidden window and three timers to the run form's logic: ticks, the load event and the
 * unload query all go to one RunForm, which Load builds after the timers and before it raises the
 * load event.
 */
#include "win32_run_form.h"

#include <utility>

#include "entry.h"

namespace {

FormOptions RunFormOptions() {
  FormOptions options;
  options.kind = FormKind::kHiddenTopLevel;
  options.caption = kRunFormTitle;
  return options;
}

}  // namespace

Win32RunForm::Win32RunForm(DesktopApi& desktop, MusicOperations& music,
                           std::string argumentText, std::string hostFolder)
    : desktop_(desktop),
      music_(music),
      argumentText_(std::move(argumentText)),
      hostFolder_(std::move(hostFolder)),
      form_(RunFormOptions()) {}

bool Win32RunForm::Load() {
  // A repeated call builds nothing and only reports whether the form is loaded.
  if (logic_) return form_.Loaded();
  if (!form_.Create()) return false;
  // The timers exist before the load event, as the form's controls do.
  timer1_ = std::make_unique<Win32Timer>(form_, [this] { logic_->Timer1Tick(); });
  // The callbacks capture this and look up logic_ only when they run, so they can be made before
  // the logic that takes the timers by reference.
  timer2_ = std::make_unique<Win32Timer>(form_, [this] { logic_->Timer2Tick(); });
  timer3_ = std::make_unique<Win32Timer>(form_, [this] { logic_->Timer3Tick(); });
  logic_ = std::make_unique<RunForm>(desktop_, music_, *timer1_, *timer2_,
                                     *timer3_, argumentText_, hostFolder_);
  form_.OnLoad = [this] { logic_->Load(); };
  form_.OnQueryUnload = [this](UnloadReason) {
    logic_->QueryUnload();
    return false;
  };
  return form_.Load();
}
