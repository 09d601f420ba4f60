// RecordingMusic: each operation writes its name to the call log.
#include "recording_music.h"

void RecordingMusic::StartCd() { log_.push_back("StartCd"); }
// Leaves cdPolling as it is: the test must set the value before the code under test polls, since
// CdPolling simply reads that field.
void RecordingMusic::PollCd() { log_.push_back("PollCd"); }
void RecordingMusic::StopCd() { log_.push_back("StopCd"); }
void RecordingMusic::PlayWav() { log_.push_back("PlayWav"); }
void RecordingMusic::StopWav() { log_.push_back("StopWav"); }
void RecordingMusic::PlayMp3() { log_.push_back("PlayMp3"); }
void RecordingMusic::RepeatMp3() { log_.push_back("RepeatMp3"); }
void RecordingMusic::StopMp3() { log_.push_back("StopMp3"); }
