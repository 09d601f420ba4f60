#include "velmora_bgm.h"

namespace {

struct BgmState {
  MediaService* service = nullptr;
};

BgmState state;

}  // namespace

bool CdPolling = false;

void AttachMediaService(MediaService* service) { state.service = service; }

void StartCd() {}
void PollCd() {}
void StopCd() {}
void PlayMp3() {}
void RepeatMp3() {}
void StopMp3() {}
void PlayWav() {}
void StopWav() {}
