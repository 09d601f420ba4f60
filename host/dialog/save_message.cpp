#include "dialog/save_message.h"

std::string SaveFailedText(SaveCause cause) {
  switch (cause) {
    case SaveCause::kSaved:
      return std::string();
    case SaveCause::kPathTooLong:
      return "ﾌｫﾙﾀﾞのﾊﾟｽが長すぎます！";
    case SaveCause::kFolderInTheWay:
      return "次の名前のﾌｫﾙﾀﾞがあるため、設定を保存できませんでした！";
    case SaveCause::kReadOnly:
      return "次のﾌｧｲﾙは読み取り専用のため、設定を保存できませんでした！";
    case SaveCause::kLinkNotFollowed:
      return "次のﾘﾝｸの先のﾌｧｲﾙに設定を保存できませんでした！";
    case SaveCause::kCopyInTheWay:
      return "次のﾌｧｲﾙを削除できないため、設定を保存できませんでした！";
    case SaveCause::kUnreadable:
      return "次のﾌｧｲﾙを読み込めないため、設定を保存できませんでした！";
    case SaveCause::kFormNotKept:
      return "次のﾌｧｲﾙの形式では設定を保存できませんでした！";
    case SaveCause::kNotWritten:
      break;
  }
  return "設定を次のﾌｧｲﾙに保存できませんでした！";
}
