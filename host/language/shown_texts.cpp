#include "language/shown_texts.h"

namespace {

// Japanese: the dialog and messages as the program has always shown them;
// the messages in half-width katakana for ﾌｧｲﾙ and its like, a full-width
// "！" at the end.
const char* Japanese(ShownText id) {
  switch (id) {
    case ShownText::kMusicCaption: return "BGM";
    case ShownText::kSourceNone: return "なし";
    case ShownText::kSourceCd: return "音楽CD";
    case ShownText::kSourceFile: return "MP3、WAV";
    case ShownText::kRepeatTrack: return "曲目をﾘﾋﾟｰﾄ";
    case ShownText::kFileButton: return "...";
    case ShownText::kSetButton: return "設定";
    case ShownText::kCancelButton: return "ｷｬﾝｾﾙ";
    case ShownText::kCreditLine: return "Nocteva  wire net screensaver  Ver.";
    case ShownText::kOpenFileTitle: return "ﾌｧｲﾙを開く";
    case ShownText::kOpenFileFilter: return "BGMﾌｧｲﾙ (MP3 WAV)";
    case ShownText::kMessageCaption: return "Nocteva";
    case ShownText::kMissingRenderer: return "Nocteva.dll が同じﾌｫﾙﾀﾞに見つかりません！";
    case ShownText::kPathTooLong: return "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！";
    case ShownText::kSaveFailed: return "設定を次のﾌｧｲﾙに保存できませんでした！";
    case ShownText::kSaveFolderInTheWay:
      return "次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！";
    case ShownText::kSaveReadOnly:
      return "次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！";
    case ShownText::kSaveLinkNotFollowed:
      return "次のﾘﾝｸの先のﾌｧｲﾙに設定を保存できませんでした！";
    case ShownText::kSaveCopyInTheWay:
      return "次のﾌｧｲﾙを削除できないため、設定を保存できませんでした！";
    case ShownText::kSaveUnreadable:
      return "次のﾌｧｲﾙを読み込めないため、設定を保存できませんでした！";
    case ShownText::kSaveFormNotKept: return "次のﾌｧｲﾙの形式では設定を保存できませんでした！";
  }
  return "?";
}

// English: every other user's. Each fits where its Japanese stands, at
// every scaling, in the English face.
const char* English(ShownText id) {
  switch (id) {
    case ShownText::kMusicCaption: return "Music";
    case ShownText::kSourceNone: return "None";
    case ShownText::kSourceCd: return "Audio CD";
    case ShownText::kSourceFile: return "MP3 or WAV file";
    case ShownText::kRepeatTrack: return "Track to repeat";
    case ShownText::kFileButton: return "...";
    case ShownText::kSetButton: return "Save";
    case ShownText::kCancelButton: return "Cancel";
    case ShownText::kCreditLine: return "Nocteva  wire net screensaver  Ver.";
    case ShownText::kOpenFileTitle: return "Open File";
    case ShownText::kOpenFileFilter: return "Music files (MP3 WAV)";
    case ShownText::kMessageCaption: return "Nocteva";
    case ShownText::kMissingRenderer: return "Nocteva.dll was not found in the same folder.";
    case ShownText::kPathTooLong: return "The folder's path is too long.";
    case ShownText::kSaveFailed: return "The settings could not be saved to the following file.";
    case ShownText::kSaveFolderInTheWay:
      return "The settings could not be saved: a folder has the following name.";
    case ShownText::kSaveReadOnly:
      return "The settings could not be saved: the following file is read-only.";
    case ShownText::kSaveLinkNotFollowed:
      return "The settings could not be saved to the file the following link points to.";
    case ShownText::kSaveCopyInTheWay:
      return "The settings could not be saved: the following file cannot be deleted.";
    case ShownText::kSaveUnreadable:
      return "The settings could not be saved: the following file cannot be read.";
    case ShownText::kSaveFormNotKept:
      return "The settings could not be saved in the form of the following file.";
  }
  return "?";
}

}  // namespace

const char* ShownTextIn(UiLanguage language, ShownText id) {
  return language == UiLanguage::kJapanese ? Japanese(id) : English(id);
}

ShownFont ShownFontOf(UiLanguage language) {
  // "ＭＳ Ｐゴシック" in the Japanese character set (128), as always; for
  // English Tahoma, which every Windows since 2000 has (an English Windows
  // may lack the Japanese fonts) and Wine brings its own of, in the Western
  // set (0).
  if (language == UiLanguage::kJapanese) return ShownFont{"ＭＳ Ｐゴシック", 128};
  return ShownFont{"Tahoma", 0};
}
