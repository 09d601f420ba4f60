/*
 * Sends media command strings and turns their outcome into text. QueryMci and PlayMci both go
 * through SendMciCommand and overwrite the same helper state, so an answer lasts only until the
 * next call; QueryMci therefore returns a copy.
 */
#include "music/mci_helper.h"

#include <cstring>

#include "music/media_service.h"

const char kMciNoCommandText[] =
    "\x83\x52\x83\x7d\x83\x93\x83\x68\x95\xb6\x8e\x9a\x97\xf1\x82\xaa\x8e\x77"
    "\x92\xe8\x82\xb3\x82\xea\x82\xc4\x82\xa2\x82\xdc\x82\xb9\x82\xf1";
const char kMciNoErrorText[] =
    "Error (\x95\xb6\x8e\x9a\x97\xf1\x82\xaa\x8e\xe6\x82\xea\x82\xdc\x82\xb9"
    "\x82\xf1)";

namespace {

struct MciHelperState {
  // The answer text QueryMci and PlayMci pass to SendMciCommand.
  std::string answer;
  // Answer and error-text spaces, one character more for the final NUL.
  char answerSpace[kMciAnswerLength + 1] = {};
  char errorSpace[kMciErrorTextLength + 1] = {};
};

MciHelperState helper;

// The text before the first NUL of a space that is NUL-terminated at its end.
std::string TextOf(char* space, size_t size) {
  // The last byte is forced to NUL, so strlen stays inside the space even when the service filled
  // it completely.
  space[size - 1] = '\0';
  return std::string(space, std::strlen(space));
}

}  // namespace

int32_t SendMciCommand(MediaService& service, const std::string& command,
                       std::string& answer) {
  if (command.empty()) {
    answer = kMciNoCommandText;
    return kMciEmptyCommand;
  }
  // Cleared first, so a command that writes no answer yields an empty text and not the previous
  // answer.
  std::memset(helper.answerSpace, 0, sizeof helper.answerSpace);
  const int32_t code = service.SendString(command.c_str(), helper.answerSpace,
                                          kMciAnswerLength);
  if (code != 0) {
    std::memset(helper.errorSpace, 0, sizeof helper.errorSpace);
    if (service.GetErrorString(code, helper.errorSpace, kMciErrorTextLength)) {
      answer = TextOf(helper.errorSpace, sizeof helper.errorSpace);
    } else {
      answer = kMciNoErrorText;
    }
    return code;
  }
  answer = TextOf(helper.answerSpace, sizeof helper.answerSpace);
  return 0;
}

std::string QueryMci(MediaService& service, const std::string& command) {
  const int32_t code = SendMciCommand(service, command, helper.answer);
  // Code 263 gives "Error:263", the form IsMciErrorResult looks for; the error text itself stays
  // in helper.answer.
  if (code != 0) return "Error:" + std::to_string(code);
  return helper.answer;
}

int32_t PlayMci(MediaService& service, const std::string& device,
                const std::string& start, const std::string& end) {
  // Device "cdaudio" with start "2" and an empty end gives "play cdaudio from 2".
  std::string command = "play " + device;
  if (!start.empty()) command += " from " + start;
  if (!end.empty()) command += " to " + end;
  return SendMciCommand(service, command, helper.answer);
}
