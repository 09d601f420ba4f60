// The run form Velmora_S: start, watch, CD poll, MP3 repeat, stop.
#include "run_form.h"

#include <utility>

#include "command_line.h"
#include "entry.h"
#include "settings/host_settings.h"
#include "settings/paths.h"

const char kRendererWindowTitle[] = "NoctevaVC";

namespace {
constexpr int16_t kKindCd = 1;
constexpr int16_t kKindFile = 2;
}  // namespace

std::string MusicFileKind(const std::string& bgmFile) {
  const std::size_t length = bgmFile.size() < 3 ? bgmFile.size() : 3;
  std::string kind = bgmFile.substr(bgmFile.size() - length);
  for (char& c : kind) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return kind;
}

RunForm::RunForm(DesktopApi& desktop, MusicOperations& music, Timer& timer1,
                 Timer& timer2, Timer& timer3, std::string argumentText,
                 std::string hostFolder)
    : desktop_(desktop),
      music_(music),
      timer1_(timer1),
      timer2_(timer2),
      timer3_(timer3),
      argumentText_(std::move(argumentText)),
      hostFolder_(std::move(hostFolder)) {
  timer3_.SetInterval(kRendererWatchInterval);
  timer3_.SetEnabled(true);
  timer2_.SetInterval(kCdPollInterval);
  timer2_.SetEnabled(false);
  timer1_.SetInterval(kMp3RepeatInterval);
  timer1_.SetEnabled(false);
}

void RunForm::Load() {
  rendererPath_ = HostFilePath(hostFolder_, kRendererFileName);
  // Whether it started shows at the watch, through ProgramRunning.
  desktop_.StartProgram(rendererPath_);

  if (HostSettings.BgmKind == kKindCd) {
    music_.StartCd();
    timer2_.SetEnabled(true);
  } else if (HostSettings.BgmKind == kKindFile) {
    const std::string kind = MusicFileKind(HostSettings.BgmFile);
    if (kind == "WAV") {
      music_.PlayWav();
    }
    if (kind == "MP3") {
      music_.PlayMp3();
      timer1_.SetEnabled(true);
    }
  }
}

void RunForm::Timer3Tick() {
  if (stopped_) {
    return;
  }
  const bool windowThere = desktop_.TopLevelWindowExists(kRendererWindowTitle);
  if (windowThere) {
    rendererWindowSeen_ = true;
  }
  const bool windowGone = rendererWindowSeen_ && !windowThere;
  if (windowGone || !desktop_.ProgramRunning()) {
    timer3_.SetEnabled(false);
    QueryUnload();
  }
}

void RunForm::Timer2Tick() {
  if (stopped_) {
    return;
  }
  music_.PollCd();
  timer2_.SetEnabled(music_.CdPolling());
}

void RunForm::Timer1Tick() {
  if (stopped_) {
    return;
  }
  music_.RepeatMp3();
}

void RunForm::QueryUnload() {
  // A close may arrive while the stop steps run; they run once.
  if (stopped_) {
    return;
  }
  stopped_ = true;

  // When the CD poll has switched itself off, the device is not stopped.
  if (timer2_.Enabled()) {
    timer2_.SetEnabled(false);
    music_.StopCd();
  }
  if (HostSettings.BgmKind == kKindFile) {
    const std::string kind = MusicFileKind(HostSettings.BgmFile);
    if (kind == "WAV") {
      music_.StopWav();
    }
    if (kind == "MP3") {
      timer1_.SetEnabled(false);
      music_.StopMp3();
    }
  }
  // Balances the hide of the entry procedure, which only "S" made.
  if (ModeLetter(argumentText_) == 'S') {
    desktop_.ShowCursor(true);
  }
  desktop_.EndProcess();
}
