/*
 * Plays a CD drive, one MP3 player and a looping sound, driven by command texts and by a clock the
 * caller moves by hand. SendString records a command, splits it into words and hands them to
 * Execute, which picks the handler for the disc drive, for opening a file or for the open MP3. The
 * handlers set modes, positions and open flags, but no time passes in them. Advance then moves the
 * positions on, adds up what was heard and stops a device that reaches its end.
 */
#include "simulated_media_service.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kFramesPerSecond = 75;

std::string Lower(const std::string& text) {
  std::string lower = text;
  // The cast is needed because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// Only `word` is lowered, so `keyword` must be given in lower case to match.
bool Is(const std::string& word, const char* keyword) { return Lower(word) == keyword; }

// Words of a command; a double-quoted part is one word without its quotes.
std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    if (command[i] == ' ') {
      ++i;
    } else if (command[i] == '"') {
      const size_t end = command.find('"', i + 1);
      // Without a closing quote the word runs to the end of the command, and `i` then lands past
      // the end and finishes the loop.
      const size_t stop = end == std::string::npos ? command.size() : end;
      words.push_back(command.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else {
      const size_t end = std::min(command.find(' ', i), command.size());
      words.push_back(command.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

bool ReadUnsigned(const std::string& text, int* value) {
  // Six digits at most keep the number within 999999, so the sum below cannot overflow an int.
  if (text.empty() || text.size() > 6) return false;
  int number = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    number = number * 10 + (c - '0');
  }
  *value = number;
  return true;
}

// Keeps the last two digits: 7 gives "07" and 123 gives "23".
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// The words after keyword `key` (e.g. "from"), or empty.
std::string ValueAfter(const std::vector<std::string>& words, const char* key) {
  // Words 0 and 1 are the verb and the device, so the search starts at 2. A keyword in last place
  // gives empty, as a missing one does; HasWord tells the two apart.
  for (size_t i = 2; i + 1 < words.size(); ++i) {
    if (Is(words[i], key)) return words[i + 1];
  }
  return std::string();
}

bool HasWord(const std::vector<std::string>& words, const char* key) {
  for (size_t i = 2; i < words.size(); ++i) {
    if (Is(words[i], key)) return true;
  }
  return false;
}

const char* ModeWord(SimulatedMediaService::Mode mode) {
  switch (mode) {
    case SimulatedMediaService::Mode::kPlaying: return "playing";
    case SimulatedMediaService::Mode::kPaused: return "paused";
    case SimulatedMediaService::Mode::kStopped: break;
  }
  return "stopped";
}

}  // namespace

// An empty list counts as no disc. Whether the drive is open and its time format are left alone,
// so both outlast a change of disc.
void SimulatedMediaService::InsertDisc(std::vector<int> trackLengthsMs) {
  tracks_ = std::move(trackLengthsMs);
  hasDisc_ = !tracks_.empty();
  cdMode_ = Mode::kStopped;
  cdPositionMs_ = 0;
}

void SimulatedMediaService::RemoveDisc() {
  tracks_.clear();
  hasDisc_ = false;
  cdMode_ = Mode::kStopped;
  cdPositionMs_ = 0;
}

void SimulatedMediaService::AddMp3File(const std::string& path, int lengthMs) {
  files_[path] = lengthMs;
}

// The end is set along with the position because Advance stops the drive at cdEndMs_. The drive
// need not have been opened by a command.
void SimulatedMediaService::PlayCdFromTrack(int track) {
  cdPositionMs_ = TrackStartMs(track);
  cdEndMs_ = DiscLengthMs();
  cdMode_ = Mode::kPlaying;
}

void SimulatedMediaService::PauseCd() {
  if (cdMode_ == Mode::kPlaying) cdMode_ = Mode::kPaused;
}

void SimulatedMediaService::StopCdDrive() { cdMode_ = Mode::kStopped; }

void SimulatedMediaService::PauseMp3() {
  if (mp3Mode_ == Mode::kPlaying) mp3Mode_ = Mode::kPaused;
}

int SimulatedMediaService::DiscLengthMs() const {
  int total = 0;
  for (int length : tracks_) total += length;
  return total;
}

// Tracks count from 1. With tracks of 1000 and 2000 ms, track 2 starts at 1000, and track 3, one
// past the last, gives 3000, the disc's length; Advance relies on that for the end of the last
// track.
int SimulatedMediaService::TrackStartMs(int track) const {
  int start = 0;
  for (int t = 1; t < track && t <= static_cast<int>(tracks_.size()); ++t) {
    start += tracks_[t - 1];
  }
  return start;
}

// A position right on a boundary belongs to the later track: with tracks of 1000 and 2000 ms, 1000
// is in track 2. A position at or past the end of the disc counts as the last track.
int SimulatedMediaService::CdTrack() const {
  if (!hasDisc_) return 0;
  int end = 0;
  for (size_t t = 0; t < tracks_.size(); ++t) {
    end += tracks_[t];
    if (cdPositionMs_ < end) return static_cast<int>(t) + 1;
  }
  return static_cast<int>(tracks_.size());
}

int64_t SimulatedMediaService::HeardCdMs(int track) const {
  const auto found = heardCd_.find(track);
  return found == heardCd_.end() ? 0 : found->second;
}

void SimulatedMediaService::Advance(int ms) {
  // The CD, up to each track boundary in turn.
  int left = ms;
  // Each pass covers one track at most. With tracks of 1000 and 2000 ms played from the start,
  // Advance(3500) adds 1000 to track 1 and 2000 to track 2, then the drive stops and the last 500
  // go to entry 0, the silence.
  while (left > 0) {
    if (cdMode_ != Mode::kPlaying) {
      heardCd_[0] += left;
      break;
    }
    const int track = CdTrack();
    // A play with a "to" can end inside a track, so the nearer of the track's end and the play's
    // end limits the step.
    const int boundary = std::min(TrackStartMs(track + 1), cdEndMs_);
    const int step = std::min(left, boundary - cdPositionMs_);
    heardCd_[track] += step;
    cdPositionMs_ += step;
    left -= step;
    if (cdPositionMs_ >= cdEndMs_) {
      // At the end of a play the drive stops; at the end of the disc it goes
      // back to the start, so that a plain play starts the disc again.
      cdMode_ = Mode::kStopped;
      if (cdPositionMs_ >= DiscLengthMs()) cdPositionMs_ = 0;
    }
  }
  // The MP3.
  if (mp3Open_ && mp3Mode_ == Mode::kPlaying) {
    // The time is split at the end of the file: at 800 of 1000 ms, a step of 500 adds 200 heard
    // and 300 silent. The position then stays at 1000.
    const int step = std::min(ms, mp3LengthMs_ - mp3PositionMs_);
    heardMp3Ms += step;
    silentMp3Ms += ms - step;
    mp3PositionMs_ += step;
    if (mp3PositionMs_ >= mp3LengthMs_) mp3Mode_ = Mode::kStopped;
  } else {
    silentMp3Ms += ms;
  }
  if (soundLooping_) heardSoundMs += ms;
}

int SimulatedMediaService::CountSent(const std::string& prefix) const {
  int count = 0;
  for (const Sent& s : sent) {
    // The match is case-sensitive, and a command shorter than the prefix does not count.
    if (s.command.compare(0, prefix.size(), prefix) == 0) ++count;
  }
  return count;
}

int32_t SimulatedMediaService::SendString(const char* command, char* answer,
                                          uint32_t answerLength) {
  // Recorded before it is carried out, so refused commands are in the record too.
  sent.push_back({command, answerLength});
  std::string text;
  const int32_t code = Execute(Words(command), &text);
  if (code != 0) return code;
  if (answer && answerLength > 0) {
    // The answer space holds answerLength characters with the final NUL.
    if (text.size() >= answerLength) return kParamOverflow;
    std::memcpy(answer, text.c_str(), text.size() + 1);
  }
  return 0;
}

int32_t SimulatedMediaService::Execute(const std::vector<std::string>& words,
                                       std::string* answer) {
  if (words.size() < 2) return kUnrecognizedCommand;
  // For a file, word 1 of "open" is a path and not yet an alias, so this case must come before the
  // alias is compared.
  if (Is(words[0], "open") && !Is(words[1], "cdaudio")) return OpenFile(words);
  if (Is(words[1], "cdaudio")) return CdCommand(words, answer);
  if (mp3Open_ && Lower(words[1]) == Lower(mp3Alias_)) return Mp3Command(words, answer);
  return kInvalidDeviceName;
}

// The order of the checks sets which error wins: "open" comes before the test for an open drive,
// and close, set and "status mode" are handled before a disc is required.
int32_t SimulatedMediaService::CdCommand(const std::vector<std::string>& words,
                                         std::string* answer) {
  const std::string verb = Lower(words[0]);
  if (verb == "open") {
    if (!hasDrive) return kCannotLoadDriver;
    if (cdOpen_) return kDeviceOpen;
    cdOpen_ = true;
    // Each open starts in msf again, whatever format was set before the last close.
    tmsf_ = false;
    return 0;
  }
  if (!cdOpen_) return kInvalidDeviceName;
  if (verb == "close") {
    cdOpen_ = false;
    cdMode_ = Mode::kStopped;
    return 0;
  }
  if (verb == "set") {
    if (words.size() == 5 && Is(words[2], "time") && Is(words[3], "format")) {
      if (Is(words[4], "tmsf")) { tmsf_ = true; return 0; }
      if (Is(words[4], "msf")) { tmsf_ = false; return 0; }
    }
    return kUnrecognizedCommand;
  }
  if (verb == "status") {
    const std::string item = words.size() > 2 ? Lower(words[2]) : std::string();
    // Asked before the disc check because an empty drive answers this one with the text "not
    // ready" and success, not with an error code.
    if (item == "mode") {
      *answer = hasDisc_ ? ModeWord(cdMode_) : "not ready";
      return 0;
    }
    if (!hasDisc_) return kDeviceNotReady;
    if (item == "current" && words.size() == 4 && Is(words[3], "track")) {
      *answer = currentTrackAnswer.empty() ? std::to_string(CdTrack()) : currentTrackAnswer;
      return 0;
    }
    if (item == "number" && words.size() == 5) {
      *answer = std::to_string(tracks_.size());
      return 0;
    }
    if (item == "position" && words.size() == 3) {
      *answer = FormatCdPosition(cdPositionMs_);
      return 0;
    }
    if (item == "position" && words.size() == 5 && Is(words[3], "track")) {
      int track = 0;
      if (!ReadUnsigned(words[4], &track)) return kBadInteger;
      if (track < 1 || track > static_cast<int>(tracks_.size())) return kOutOfRange;
      *answer = FormatCdPosition(TrackStartMs(track));
      return 0;
    }
    return kUnrecognizedCommand;
  }
  if (!hasDisc_) return kDeviceNotReady;
  if (verb == "play") {
    // Without "from" the play goes on from the present position, and without "to" it runs to the
    // end of the disc. A keyword with no value after it fails to parse and gives kBadInteger.
    int from = cdPositionMs_;
    int to = DiscLengthMs();
    const std::string fromText = ValueAfter(words, "from");
    const std::string toText = ValueAfter(words, "to");
    if (HasWord(words, "from") && !ParseCdPosition(fromText, &from)) return kBadInteger;
    if (HasWord(words, "to") && !ParseCdPosition(toText, &to)) return kBadInteger;
    if (from >= DiscLengthMs() || to > DiscLengthMs() || from > to) return kOutOfRange;
    // Nothing is changed until all checks have passed, so a refused play leaves the drive as it
    // was.
    cdPositionMs_ = from;
    cdEndMs_ = to;
    // Equal ends are accepted as a seek: the position moves, but the drive is stopped.
    cdMode_ = from < to ? Mode::kPlaying : Mode::kStopped;
    return 0;
  }
  if (verb == "pause") { PauseCd(); return 0; }
  if (verb == "resume") {
    // cdEndMs_ is kept through a pause, so a resumed play still ends where it was first told to.
    if (cdMode_ == Mode::kPaused) cdMode_ = Mode::kPlaying;
    return 0;
  }
  if (verb == "stop") { cdMode_ = Mode::kStopped; return 0; }
  return kUnrecognizedCommand;
}

// With tracks of 60000 and 90000 ms, position 65000 is "01:05:00" in msf, counted from the start
// of the disc, and "02:00:05:00" in tmsf, counted from the start of track 2.
std::string SimulatedMediaService::FormatCdPosition(int ms) const {
  int track = 1;
  int offset = ms;
  if (tmsf_) {
    while (track < static_cast<int>(tracks_.size()) && offset >= tracks_[track - 1]) {
      offset -= tracks_[track - 1];
      ++track;
    }
  }
  // Part frames are cut off: 500 ms gives 37 frames.
  const int frames = offset * kFramesPerSecond / 1000;
  const std::string msf = TwoDigits(frames / kFramesPerSecond / 60) + ":" +
                          TwoDigits(frames / kFramesPerSecond % 60) + ":" +
                          TwoDigits(frames % kFramesPerSecond);
  return tmsf_ ? TwoDigits(track) + ":" + msf : msf;
}

// Reads one to three fields in msf, or one to four in tmsf, and writes `ms` only on success. An
// empty field, as in "1::2", is refused by ReadUnsigned.
bool SimulatedMediaService::ParseCdPosition(const std::string& text, int* ms) const {
  std::vector<int> fields;
  size_t start = 0;
  while (true) {
    const size_t colon = text.find(':', start);
    int value = 0;
    if (!ReadUnsigned(text.substr(start, colon == std::string::npos ? std::string::npos
                                                                     : colon - start),
                      &value)) {
      return false;
    }
    fields.push_back(value);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  const size_t most = tmsf_ ? 4 : 3;
  if (fields.size() > most) return false;
  // Left-out fields count as zero, so "2" in tmsf means the start of track 2.
  fields.resize(most, 0);
  size_t i = 0;
  int base = 0;
  if (tmsf_) {
    const int track = fields[i++];
    if (track < 1 || track > static_cast<int>(tracks_.size())) return false;
    base = TrackStartMs(track);
  }
  const int minutes = fields[i], seconds = fields[i + 1], frames = fields[i + 2];
  *ms = base + (minutes * 60 + seconds) * 1000 + frames * 1000 / kFramesPerSecond;
  return true;
}

int32_t SimulatedMediaService::OpenFile(const std::vector<std::string>& words) {
  const std::string type = ValueAfter(words, "type");
  const std::string alias = ValueAfter(words, "alias");
  if (!Is(type, "mpegvideo") || alias.empty()) return kUnrecognizedCommand;
  // Only the same alias is refused. There is one MP3 slot, so opening under another alias replaces
  // the file that was open.
  if (mp3Open_ && Lower(alias) == Lower(mp3Alias_)) return kDuplicateAlias;
  const auto file = files_.find(words[1]);
  if (file == files_.end()) return kFileNotFound;
  mp3Open_ = true;
  mp3Alias_ = alias;
  // The length is copied here, so a later AddMp3File for the same path does not alter the open
  // file.
  mp3LengthMs_ = file->second;
  mp3Mode_ = Mode::kStopped;
  mp3PositionMs_ = 0;
  return 0;
}

int32_t SimulatedMediaService::Mp3Command(const std::vector<std::string>& words,
                                          std::string* answer) {
  const std::string verb = Lower(words[0]);
  if (verb == "play") {
    if (HasWord(words, "from")) {
      int from = 0;
      if (!ReadUnsigned(ValueAfter(words, "from"), &from)) return kBadInteger;
      if (from > mp3LengthMs_) return kOutOfRange;
      mp3PositionMs_ = from;
    }
    // Without "from" the play goes on from where it was paused or stopped. At the end of the file
    // it succeeds but stays stopped.
    mp3Mode_ = mp3PositionMs_ < mp3LengthMs_ ? Mode::kPlaying : Mode::kStopped;
    return 0;
  }
  if (verb == "status" && words.size() == 3 && Is(words[2], "mode")) {
    *answer = ModeWord(mp3Mode_);
    return 0;
  }
  if (verb == "status" && words.size() == 3 && Is(words[2], "position")) {
    *answer = std::to_string(mp3PositionMs_);
    return 0;
  }
  if (verb == "pause") { PauseMp3(); return 0; }
  if (verb == "stop") { mp3Mode_ = Mode::kStopped; return 0; }
  if (verb == "close") {
    mp3Open_ = false;
    mp3Alias_.clear();
    mp3Mode_ = Mode::kStopped;
    return 0;
  }
  return kUnrecognizedCommand;
}

bool SimulatedMediaService::GetErrorString(int32_t code, char* text, uint32_t textLength) {
  ++errorTextCalls;
  if (!errorTextsAvailable || textLength == 0) return false;
  const std::string message = "simulated error " + std::to_string(code);
  // One place is kept for the final NUL, so a textLength of 8 gives "simulat".
  const size_t n = std::min<size_t>(message.size(), textLength - 1);
  std::memcpy(text, message.data(), n);
  text[n] = '\0';
  return true;
}

int32_t SimulatedMediaService::WaveOutDeviceCount() {
  ++waveCountCalls;
  return waveDevices;
}

bool SimulatedMediaService::PlaySoundFile(const char* name, uint32_t flags) {
  soundCalls.push_back({name != nullptr, name ? name : "", flags});
  // No name means stop, and this succeeds even with no wave device.
  if (!name) {
    soundLooping_ = false;
    loopingSound_.clear();
    return true;
  }
  if (waveDevices <= 0) return false;
  // Both flags are needed for a loop. Any other sound that is accepted ends the loop before it,
  // while a call refused above leaves that loop running.
  soundLooping_ = (flags & kSoundLoop) != 0 && (flags & kSoundAsync) != 0;
  loopingSound_ = soundLooping_ ? name : "";
  return true;
}
