/*
 * Turns the cause of a failed save into the sentence the user reads: the cause picks an entry in
 * the text table and the language picks its wording.
 */
#include "dialog/save_message.h"

#include "language/shown_texts.h"

namespace {

ShownText TextOf(SaveCause cause) {
  switch (cause) {
    case SaveCause::kPathTooLong: return ShownText::kPathTooLong;
    case SaveCause::kFolderInTheWay: return ShownText::kSaveFolderInTheWay;
    case SaveCause::kReadOnly: return ShownText::kSaveReadOnly;
    case SaveCause::kLinkNotFollowed: return ShownText::kSaveLinkNotFollowed;
    case SaveCause::kCopyInTheWay: return ShownText::kSaveCopyInTheWay;
    case SaveCause::kUnreadable: return ShownText::kSaveUnreadable;
    case SaveCause::kFormNotKept: return ShownText::kSaveFormNotKept;
    // kSaved is answered by SaveFailedText before this switch runs; kNotWritten takes the general
    // text below.
    case SaveCause::kSaved:
    case SaveCause::kNotWritten:
      break;
  }
  return ShownText::kSaveFailed;
}

}  // namespace

std::string SaveFailedText(SaveCause cause, UiLanguage language) {
  if (cause == SaveCause::kSaved) return std::string();
  return ShownTextIn(language, TextOf(cause));
}
