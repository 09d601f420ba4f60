/*
 * Holds the process-wide pointer to the attached media service, which is never deleted here.
 */
#include "music/velmora_bgm.h"

#include "music/bgm_service.h"

namespace {

struct BgmState {
  MediaService* service = nullptr;
};

BgmState state;

}  // namespace

void AttachMediaService(MediaService* service) { state.service = service; }

MediaService* BgmService() { return state.service; }
