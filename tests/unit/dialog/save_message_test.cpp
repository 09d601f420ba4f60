// The failed save's message: its own words for each cause in each language,
// none shared by two causes, the Japanese each ending in the full-width "！"
// as the dialog's messages do; nothing for a save that went through.
#include "dialog/save_message.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Each row's cause is asked for in both languages, compared with the exact words, then added to
// one set, so a text used twice fails even when the table itself repeats it.
TEST(SaveMessage, EachCauseHasItsOwnWordsInEachLanguage) {
  // The causes are listed by hand, so a new SaveCause is checked only once it has a row here.
  const struct {
    SaveCause cause;
    const char* japanese;
    const char* english;
  } cases[] = {
      {SaveCause::kNotWritten, "設定を次のﾌｧｲﾙに保存できませんでした！",
       "The settings could not be saved to the following file."},
      {SaveCause::kReadOnly,
       "次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！",
       "The settings could not be saved: the following file is read-only."},
      {SaveCause::kUnreadable,
       "次のﾌｧｲﾙを読み込めないため、設定を保存できませんでした！",
       "The settings could not be saved: the following file cannot be read."},
      {SaveCause::kCopyInTheWay,
       "次のﾌｧｲﾙを削除できないため、設定を保存できませんでした！",
       "The settings could not be saved: the following file cannot be deleted."},
      {SaveCause::kFolderInTheWay,
       "次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！",
       "The settings could not be saved: a folder has the following name."},
      {SaveCause::kFormNotKept, "次のﾌｧｲﾙの形式では設定を保存できませんでした！",
       "The settings could not be saved in the form of the following file."},
      {SaveCause::kLinkNotFollowed,
       "次のﾘﾝｸの先のﾌｧｲﾙに設定を保存できませんでした！",
       "The settings could not be saved to the file the following link points to."},
      {SaveCause::kPathTooLong, "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！", "The folder's path is too long."},
  };
  // Shared by both languages and kept across the rows: eight causes must leave sixteen different
  // texts.
  std::set<std::string> seen;
  for (const auto& c : cases) {
    const std::string japanese = SaveFailedText(c.cause, UiLanguage::kJapanese);
    const std::string english = SaveFailedText(c.cause, UiLanguage::kEnglish);
    // One side is a std::string, so the characters are compared, not the pointers.
    EXPECT_EQ(c.japanese, japanese);
    EXPECT_EQ(c.english, english);
    // insert() gives false in .second when the text is already there.
    EXPECT_TRUE(seen.insert(japanese).second) << japanese << " names two causes";
    EXPECT_TRUE(seen.insert(english).second) << english << " names two causes";
  }
  // kSaved stays out of the table because its two texts are both empty, and the second insert
  // would fail.
  EXPECT_EQ("", SaveFailedText(SaveCause::kSaved, UiLanguage::kJapanese));
  EXPECT_EQ("", SaveFailedText(SaveCause::kSaved, UiLanguage::kEnglish));
}

}  // namespace
