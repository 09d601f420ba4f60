// Audio-CD music of the music module (Music's StartCd, PollCd, StopCd and
// CdPolling, music.h): the disc in the device "cdaudio" plays on and is
// started again when it stops (BgmRepeat 0), or track BgmRepeat is played
// over and over. The module's flag CdPolling, and helpers shared with the
// tests.
#pragma once

#include <string>

// True while the CD can be polled: PollCd sets it at the start of every poll
// and clears it when the state of the CD cannot be read.
extern bool CdPolling;

// The answer length of the CD mode query.
constexpr unsigned kCdModeLength = 255;

// True when `result` is an error marker: "ERR" anywhere in it, upper-cased.
bool IsMciErrorResult(const std::string& result);

// Reads `text` as a number the way a comparison with a number does: blanks
// around it, an optional sign, digits with an optional fraction. False when
// it is not one.
bool ReadTrackNumber(const std::string& text, double* value);
