// The media service the music module's operations use.
#include "music/media_service.h"

namespace {

struct AttachedService {
  MediaService* service = nullptr;
};

AttachedService attached;

}  // namespace

void AttachMediaService(MediaService* service) { attached.service = service; }

MediaService* AttachedMediaService() { return attached.service; }
