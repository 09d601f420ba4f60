// Velmora_BGM, the music module: audio-CD music (StartCd, PollCd, StopCd and
// the flag CdPolling) and music-file playback (PlayMp3, RepeatMp3, StopMp3,
// PlayWav, StopWav) of HostSettings' BgmRepeat and BgmFile, through the
// media service attached with AttachMediaService.
#pragma once

class MediaService;

// The media service the operations use; null detaches it.
void AttachMediaService(MediaService* service);

extern bool CdPolling;

void StartCd();
void PollCd();
void StopCd();
void PlayMp3();
void RepeatMp3();
void StopMp3();
void PlayWav();
void StopWav();
