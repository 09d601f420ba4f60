// The failed save's message: its own words for each cause, none shared by
// two causes, each ending in the full-width "！" as the dialog's messages
// do; nothing for a save that went through.
#include "dialog/save_message.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(SaveMessage, EachCauseHasItsOwnWords) {
  const struct {
    SaveCause cause;
    const char* text;
  } cases[] = {
      {SaveCause::kNotWritten, "設定を次のﾌｧｲﾙに保存できませんでした！"},
      {SaveCause::kReadOnly,
       "次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！"},
      {SaveCause::kUnreadable,
       "次のﾌｧｲﾙを読み込めないため、設定を保存できませんでした！"},
      {SaveCause::kCopyInTheWay,
       "次のﾌｧｲﾙを削除できないため、設定を保存できませんでした！"},
      {SaveCause::kFolderInTheWay,
       "次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！"},
      {SaveCause::kFormNotKept, "次のﾌｧｲﾙの形式では設定を保存できませんでした！"},
      {SaveCause::kLinkNotFollowed,
       "次のﾘﾝｸの先のﾌｧｲﾙに設定を保存できませんでした！"},
      {SaveCause::kPathTooLong, "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！"},
  };
  std::set<std::string> seen;
  for (const auto& c : cases) {
    const std::string text = SaveFailedText(c.cause);
    EXPECT_EQ(c.text, text);
    EXPECT_TRUE(seen.insert(text).second) << text << " names two causes";
  }
  EXPECT_EQ("", SaveFailedText(SaveCause::kSaved));
}

}  // namespace
