/*
 * Forwards the run form's music calls to the global names. The leading :: is needed: without it
 * each method would call itself endlessly.
 */
#include "music/bgm_music.h"

#include "music/velmora_bgm.h"

void BgmMusic::StartCd() { ::StartCd(); }
void BgmMusic::PollCd() { ::PollCd(); }
void BgmMusic::StopCd() { ::StopCd(); }
bool BgmMusic::CdPolling() const { return ::CdPolling; }
void BgmMusic::PlayWav() { ::PlayWav(); }
void BgmMusic::StopWav() { ::StopWav(); }
void BgmMusic::PlayMp3() { ::PlayMp3(); }
void BgmMusic::RepeatMp3() { ::RepeatMp3(); }
void BgmMusic::StopMp3() { ::StopMp3(); }
