#include "language/shown_texts.h"

namespace {

// Japanese: the dialog and messages as the program has always shown them.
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
