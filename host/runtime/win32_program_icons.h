// ProgramIcons: a program's icon at the two sizes Windows shows a window's
// icon in at the screen's scaling: the small one of the title bar and the
// task bar (SM_CXSMICON x SM_CYSMICON, 16 pixels at 96 dpi, 24 at 144) and
// the big one of Alt+Tab (SM_CXICON x SM_CYICON, 32 at 96 dpi). Each is
// loaded by LoadImage at its size, which takes the icon group's image drawn
// for that size (or the nearest), rather than one image for both that
// Windows would scale. Either is null when the module holds no such icon.
// Both are destroyed with the object, the small one (loaded last) first.
// Forms() hands them to a form (FormIcons, not owned by the form): the
// object must outlive the form's window.
#pragma once

#include <windows.h>

#include "runtime/win32_form.h"

class ProgramIcons {
 public:
  ProgramIcons(HMODULE module, int iconId);
  ~ProgramIcons();
  ProgramIcons(const ProgramIcons&) = delete;
  ProgramIcons& operator=(const ProgramIcons&) = delete;

  HICON Big() const { return big_; }
  HICON Small() const { return small_; }
  FormIcons Forms() const { return FormIcons{big_, small_}; }

 private:
  HICON big_;
  HICON small_;
};
