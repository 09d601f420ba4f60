// Velmora_BGM, the music module: audio-CD music (StartCd, PollCd, StopCd and
// the flag CdPolling; cd_music.cpp) and music-file playback (PlayMp3,
// RepeatMp3, StopMp3, PlayWav, StopWav; file_music.cpp) of HostSettings'
// BgmRepeat and BgmFile, through the media service attached with
// AttachMediaService (media_service.h). None takes arguments or reports an
// error; with no service attached they do nothing and PollCd ends polling.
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
