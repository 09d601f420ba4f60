// SimulatedMediaService: a media service for tests that answers the media
// command texts the music module sends, over simulated time.
//
// - The CD drive "cdaudio" holds a disc of tracks of given lengths (or no
//   disc, or there is no drive at all). It knows open, set time format
//   (msf, the default, or tmsf), status current track / number of tracks /
//   mode / position [track N], play [from P] [to Q], pause, resume, stop and
//   close. A play runs on through the following tracks; at the end of the
//   disc the drive stops and goes back to the start of track 1.
// - The MPEGVideo device opens the files added with AddMp3File under an
//   alias; play [from MS], pause, stop, status mode / position, close. At the
//   end of the file it stops there.
// - waveOutGetNumDevs answers `waveDevices`; the sound-playing call keeps the
//   looping sound until it is stopped.
// Advance() moves the clock on and adds up how long each track, the MP3 and
// the looping sound was heard. Every command is recorded as it was sent.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "music/media_service.h"

class SimulatedMediaService final : public MediaService {
 public:
  enum class Mode { kStopped, kPlaying, kPaused };

  struct Sent {
    std::string command;
    uint32_t answerLength;
  };
  struct SoundCall {
    bool hasName;
    std::string name;
    uint32_t flags;
  };

  // Error codes, as the platform numbers them.
  static constexpr int32_t kInvalidDeviceName = 263;
  static constexpr int32_t kDeviceOpen = 265;
  static constexpr int32_t kCannotLoadDriver = 266;
  static constexpr int32_t kParamOverflow = 268;
  static constexpr int32_t kBadInteger = 270;
  static constexpr int32_t kFileNotFound = 275;
  static constexpr int32_t kDeviceNotReady = 276;
  static constexpr int32_t kUnrecognizedCommand = 261;
  static constexpr int32_t kOutOfRange = 282;
  static constexpr int32_t kDuplicateAlias = 289;

  // ---- set-up ----
  void InsertDisc(std::vector<int> trackLengthsMs);
  void RemoveDisc();
  bool hasDrive = true;
  void AddMp3File(const std::string& path, int lengthMs);
  int32_t waveDevices = 1;
  bool errorTextsAvailable = true;
  // When not empty, the drive's answer to "status cdaudio current track".
  std::string currentTrackAnswer;

  // ---- the tests' own hands on the devices (not through commands) ----
  void PlayCdFromTrack(int track);
  void PauseCd();
  void StopCdDrive();
  void PauseMp3();

  // ---- simulated time ----
  void Advance(int ms);
  int64_t HeardCdMs(int track) const;  // track 0: no CD audio heard
  int64_t heardMp3Ms = 0;
  int64_t silentMp3Ms = 0;
  int64_t heardSoundMs = 0;

  // ---- what the devices are doing now ----
  bool CdOpen() const { return cdOpen_; }
  Mode CdMode() const { return cdMode_; }
  int CdTrack() const;  // the track at the drive's position (0: no disc)
  bool Mp3Open() const { return mp3Open_; }
  Mode Mp3Mode() const { return mp3Mode_; }
  int Mp3PositionMs() const { return mp3PositionMs_; }
  bool SoundLooping() const { return soundLooping_; }
  const std::string& LoopingSound() const { return loopingSound_; }

  // ---- records ----
  std::vector<Sent> sent;
  std::vector<SoundCall> soundCalls;
  int errorTextCalls = 0;
  int waveCountCalls = 0;
  // Commands sent so far that begin with `prefix`.
  int CountSent(const std::string& prefix) const;

  // ---- MediaService ----
  int32_t SendString(const char* command, char* answer,
                     uint32_t answerLength) override;
  bool GetErrorString(int32_t code, char* text, uint32_t textLength) override;
  int32_t WaveOutDeviceCount() override;
  bool PlaySoundFile(const char* name, uint32_t flags) override;

 private:
  int32_t Execute(const std::vector<std::string>& words, std::string* answer);
  int32_t CdCommand(const std::vector<std::string>& words, std::string* answer);
  int32_t Mp3Command(const std::vector<std::string>& words, std::string* answer);
  int32_t OpenFile(const std::vector<std::string>& words);
  int DiscLengthMs() const;
  int TrackStartMs(int track) const;
  std::string FormatCdPosition(int ms) const;
  bool ParseCdPosition(const std::string& text, int* ms) const;

  std::vector<int> tracks_;
  bool hasDisc_ = false;
  bool cdOpen_ = false;
  bool tmsf_ = false;
  Mode cdMode_ = Mode::kStopped;
  int cdPositionMs_ = 0;
  int cdEndMs_ = 0;
  std::map<int, int64_t> heardCd_;

  std::map<std::string, int> files_;
  bool mp3Open_ = false;
  std::string mp3Alias_;
  int mp3LengthMs_ = 0;
  Mode mp3Mode_ = Mode::kStopped;
  int mp3PositionMs_ = 0;

  bool soundLooping_ = false;
  std::string loopingSound_;
};
