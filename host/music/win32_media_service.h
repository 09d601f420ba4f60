// The media service of the running system: winmm's mciSendStringA,
// mciGetErrorStringA, waveOutGetNumDevs and PlaySoundA. This is the only
// code of the host that calls them.
#pragma once

#include "music/media_service.h"

// The one platform media service of the process.
MediaService& PlatformMediaService();
