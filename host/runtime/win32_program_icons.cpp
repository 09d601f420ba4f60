/*
 * Loads one icon resource at the system's large and small sizes and destroys both handles together
 * with their holder.
 */
#include "runtime/win32_program_icons.h"

namespace {

HICON LoadIconSized(HMODULE module, int iconId, int widthMetric, int heightMetric) {
  return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(iconId), IMAGE_ICON,
                                       GetSystemMetrics(widthMetric),
                                       GetSystemMetrics(heightMetric), LR_DEFAULTCOLOR));
}

}  // namespace

ProgramIcons::ProgramIcons(HMODULE module, int iconId)
    : big_(LoadIconSized(module, iconId, SM_CXICON, SM_CYICON)),
      small_(LoadIconSized(module, iconId, SM_CXSMICON, SM_CYSMICON)) {}

ProgramIcons::~ProgramIcons() {
  // Icons loaded without LR_SHARED are the caller's to destroy; a failed load left null.
  if (small_ != nullptr) DestroyIcon(small_);
  if (big_ != nullptr) DestroyIcon(big_);
}
