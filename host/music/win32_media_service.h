// The media service of the running system: winmm's mciSendStringA,
// mciGetErrorStringA, waveOutGetNumDevs and PlaySoundA (a file name of
// MAX_PATH bytes or more, which it cannot open, given in its short form).
// This is the only code of the host that calls them.
#pragma once

#include "music/media_service.h"

// The one platform media service of the process.
MediaService& PlatformMediaService();
