// Music-file playback of the music module (Music's PlayMp3, RepeatMp3,
// StopMp3, PlayWav and StopWav, music.h): an MP3 through the media
// interface under the alias MP3Play, restarted from 0 whenever it is not
// playing, and a WAV looped by the sound-playing call. The MP3's test of
// its mode, shared with the tests.
#pragma once

// The answer length of the MP3 mode query.
constexpr unsigned kMp3ModeLength = 30;

// True when the MP3Play device reports the mode "playing".
bool Mp3IsPlaying();
