// The texts the host shows a person, one table per language (UTF-8), and the
// face each language's texts are drawn in. A text is asked for by its id and
// the language chosen at the start (ui_language.h); the tables live in
// shown_texts.cpp, one function a language, whose switch the compiler
// checks for every id.
//
// Only what a person reads is here: the settings file's section, keys and
// values, the window titles and classes the host looks for, the open-file
// window's pattern "*.MP3;*.WAV" and the media commands are the same in
// every language and live with the code that uses them.
#pragma once

#include <cstdint>

#include "language/ui_language.h"

enum class ShownText : uint8_t {
  // The settings dialog: the frame's caption above the sources, the three
  // sources (none, audio CD, music file), the label after the track box,
  // the three buttons, and the credit line the version follows.
  kMusicCaption,
  kSourceNone,
  kSourceCd,
  kSourceFile,
  kRepeatTrack,
  kFileButton,
  kSetButton,
  kCancelButton,
  kCreditLine,
  // The open-file window: its title, and the name of its one filter entry.
  kOpenFileTitle,
  kOpenFileFilter,
  // The message boxes: their caption (the host's application title), the
  // renderer missing beside the host, the folder's path too long (the path
  // follows on a line of its own; a save told so too), and a save that did
  // not reach the settings file, by its cause, the path of the file or
  // folder the cause is about following: not written, a folder of the
  // file's name, a read-only file, a link whose file cannot be reached, a
  // copy of an earlier save that cannot be removed, a file that cannot be
  // read, a file whose form the save cannot keep.
  kMessageCaption,
  kMissingRenderer,
  kPathTooLong,
  kSaveFailed,
  kSaveFolderInTheWay,
  kSaveReadOnly,
  kSaveLinkNotFollowed,
  kSaveCopyInTheWay,
  kSaveUnreadable,
  kSaveFormNotKept,
};
constexpr int kShownTextCount = static_cast<int>(ShownText::kSaveFormNotKept) + 1;

// The text `id` in `language`, UTF-8; never null or empty.
const char* ShownTextIn(UiLanguage language, ShownText id);

// The face a language's texts are drawn in (UTF-8) and its character set
// (a Windows charset number), at the dialog's one size.
struct ShownFont {
  const char* face;
  uint8_t charset;
};
ShownFont ShownFontOf(UiLanguage language);
