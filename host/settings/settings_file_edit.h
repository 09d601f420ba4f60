// The settings file's new bytes, made from its old ones by the save itself
// rather than by the platform's profile writer, which rewrites every line
// of a file it reads (it drops blank lines, the blanks around "=", a NUL
// byte and what follows it, and it changes line ends and the bytes of a
// lone lead byte), so that a file of the user's own came back changed.
//
// EditSettingsFile changes only the values of the keys it is given, in the
// first section of the given name, and leaves every other byte as it is:
//  - a key there gets its value replaced in place: everything after its
//    first "=" up to the end of its line (a key line without "=" gets "="
//    and the value at its end);
//  - a key missing there is added at the end of the section, after its last
//    line that is not blank;
//  - a missing section is added at the end of the file, after a line end
//    when the file does not end in one;
//  - new lines end as the file's first line does (CR LF when it has none).
// Lines are found as the platform's reader finds them: a line ends at CR or
// LF; blanks (tab, LF, VT, FF, CR, ^Z, space) around a line, around its
// "=" and inside "[" "]" do not count; a line is a section header when it
// starts with "[" and holds a "]" (its name up to the last one); names are
// compared without regard to ASCII case and up to a NUL; only the first
// section of a name counts, and in it the first line of each key.
//
// The bytes are taken in one of the forms the platform's reader knows
// (SettingsFileForm): text in the system's ANSI code page, or UTF-8 or
// UTF-16 after a byte-order mark, which stays. In the ANSI code page a lead
// byte and the byte after it are one character whatever that byte is, as
// the platform converts them: a lead byte before a line end takes the CR or
// LF into its character, and its line goes on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/profile_api.h"
#include "settings/settings_key_value.h"

// The encodings the platform's profile reader reads a file in.
enum class TextEncoding { kAnsi, kUtf8, kUtf16Le, kUtf16Be };

struct SettingsFileForm {
  TextEncoding encoding = TextEncoding::kAnsi;
  // Bytes of the byte-order mark at the start, kept and never read as text.
  std::size_t markBytes = 0;
};

// The forms a file's first bytes allow, in the order the save tries them:
// UTF-8 after EF BB BF, UTF-16LE after FF FE and UTF-16BE after FE FF (as
// Wine reads them), then always ANSI, the mark bytes taken as text (as
// Windows reads a UTF-8 mark).
std::vector<SettingsFileForm> SettingsFileForms(const std::string& bytes);

// The file's bytes with keys set in `section` (names and values in the
// ANSI code page), as above. Names and values go into a UTF-8 or UTF-16
// file converted by codePage.toUtf16, as the platform's reader converts
// the names it is asked for. Empty when the form cannot hold them: a name
// or value with a CR, LF or NUL, or one the conversion cannot take. (A
// UTF-16 file's odd last byte stays last.)
std::optional<std::string> EditSettingsFile(
    const std::string& bytes, const SettingsFileForm& form,
    const std::string& section, const std::vector<SettingsKeyValue>& keys,
    const AnsiCodePage& codePage);

// text without the blanks (space, tab, CR, LF, VT, FF, ^Z) at its two ends,
// as the platform's reader gives a value.
std::string TrimProfileBlanks(const std::string& text);
