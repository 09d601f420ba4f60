/*
 * Edits the caller's settings record directly, so a choice is in the record before Save runs. Load
 * derives the shown state from the record, and ChooseSource and FileChosen then change both
 * together. Save takes the repeat count from the combo text and hands three values to the file
 * writer.
 */
#include "dialog/settings_dialog.h"

#include <utility>

#include "runtime/lenient_numbers.h"
#include "settings/paths.h"
#include "settings/settings.h"
#include "settings/settings_save.h"

SettingsDialog::SettingsDialog(HostSettingsRecord& settings,
                               ProfileApi& profile, std::string hostFolder)
    : settings_(settings), profile_(profile),
      hostFolder_(std::move(hostFolder)) {}

void SettingsDialog::Load() {
  repeatEnabled_ = false;
  ShowMarks(settings_.BgmKind);
  if (settings_.BgmKind == 1) repeatEnabled_ = true;
  fileButtonEnabled_ = settings_.BgmKind == 2;
  repeatText_ = HashForm(settings_.BgmRepeat);
  repeatItems_.clear();
  repeatItems_.reserve(kRepeatItemCount);
  for (int i = 0; i < kRepeatItemCount; ++i) repeatItems_.push_back(HashForm(i));
  fileLabel_ = settings_.BgmFile;
}

void SettingsDialog::ChooseSource(int source) {
  settings_.BgmKind = static_cast<int16_t>(source);
  // Both are cleared first, so source 0 leaves the combo box and the file button disabled.
  fileButtonEnabled_ = false;
  repeatEnabled_ = false;
  ShowMarks(source);
  if (source == 1) repeatEnabled_ = true;
  if (source == 2) fileButtonEnabled_ = true;
}

void SettingsDialog::FileChosen(long result, const std::string& fileName) {
  if (result <= 0) return;
  // Without a NUL, find gives npos and substr keeps the whole name.
  settings_.BgmFile = fileName.substr(0, fileName.find('\0'));
  fileLabel_ = settings_.BgmFile;
  settings_.BgmFolder = FolderOf(settings_.BgmFile);
}

std::string SettingsDialog::SettingsFile() const {
  return HostFilePath(hostFolder_, kSettingsFileName);
}

SaveOutcome SettingsDialog::Save(const std::string& comboText, char decimalSeparator) {
  // A number outside the 16-bit range counts like text that is no number.
  double typed = 0;
  int16_t repeat = 0;
  // The number is rounded only after it parsed; "40000" parses but does not fit 16 bits, so it
  // gives 0.
  if (!TextToNumber(comboText, decimalSeparator, &typed) ||
      !RoundToInt16(typed, &repeat)) {
    repeat = 0;
  }
  // The record keeps the new count even when the write fails.
  settings_.BgmRepeat = repeat;
  return SaveSettingsFile(profile_, hostFolder_,
                          {{kKeyBgmKind, DecimalForm(settings_.BgmKind)},
                           {kKeyBgmRepeat, DecimalForm(settings_.BgmRepeat)},
                           {kKeyBgmFile, settings_.BgmFile}});
}

bool SettingsDialog::MarkFilled(int source) const {
  // The range check stops a source of -1 from matching the "no mark" value.
  return source >= 0 && source < kSourceCount && source == filledMark_;
}

// Every mark empty, then the one of `filled` full; a value that names no
// mark leaves them all empty.
void SettingsDialog::ShowMarks(int filled) {
  filledMark_ = (filled >= 0 && filled < kSourceCount) ? filled : -1;
}
