// The media command helpers of the music module: send a command and turn a
// failure into text (SendMciCommand), send a query and get its answer or an
// "Error:" marker (QueryMci), compose and send a "play" command (PlayMci).
// Only the audio-CD polls use them. Not reentrant: they share one answer
// text and one answer space. Texts are in the system's ANSI code page.
#pragma once

#include <cstdint>
#include <string>

class MediaService;

// The answer space given to the media interface, and the error-text space.
constexpr uint32_t kMciAnswerLength = 512;
constexpr uint32_t kMciErrorTextLength = 256;

// This module's own result code for an empty command.
constexpr int32_t kMciEmptyCommand = -1;

// The answer of an empty command, "コマンド文字列が指定されていません"
// in code page 932.
extern const char kMciNoCommandText[];
// The answer of a failed command whose error text is unavailable,
// "Error (文字列が取れません)" in code page 932.
extern const char kMciNoErrorText[];

// Sends `command` with the 512-character answer space and sets `answer` to
// the device's answer, or on failure to the error text (or one of the two
// fixed messages). Returns 0, the media interface's error code, or -1 for
// an empty command (which is not sent).
int32_t SendMciCommand(MediaService& service, const std::string& command,
                       std::string& answer);

// The answer to `command`, or "Error:" and the result code in decimal.
std::string QueryMci(MediaService& service, const std::string& command);

// Sends "play <device>[ from <start>][ to <end>]", the optional parts only
// when not empty, and returns the result code.
int32_t PlayMci(MediaService& service, const std::string& device,
                const std::string& start, const std::string& end);
