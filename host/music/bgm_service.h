// The media service the music module's operations use, as attached with
// AttachMediaService (velmora_bgm.h); null until one is attached.
#pragma once

class MediaService;

MediaService* BgmService();
