// The form runtime's lenient conversions between text and numbers, as plain
// functions (no platform calls).
//
// - TextToNumber: the locale-aware text-to-number conversion. Surrounding
//   blanks, a sign, a decimal fraction (with the locale's decimal
//   separator) and an exponent ("e" or "d", either case) are accepted, and
//   so are "&H" (hexadecimal) and "&O" (octal) prefixes. False when the
//   text is not a number, or too large for a double. The whole text must
//   be the number; value is written only on success.
// - LeadingNumber: the lenient numeric reading. Blanks (space, tab, line
//   feed) anywhere are ignored, "." is the decimal point, reading stops at
//   the first character that cannot continue the number, and no number at
//   all gives 0.
// - A hexadecimal or octal literal is read as a 16-bit integer when its bits
//   fit in 16 ("&HFFFF" is -1), otherwise as a 32-bit one ("&H10000" is
//   65536, "&HFFFFFFFF" is -1); more than 32 bits is no number
//   (TextToNumber) or ends the reading (LeadingNumber).
// - FloorToInt16: the next whole number at or below value, false outside
//   -32768..32767.
// - RoundToInt16 / RoundToInt32: to the nearest whole number, halves to the
//   even neighbour; false outside the type's range.
// - DecimalForm: a blank in front of a number of 0 or more, a minus sign in
//   that place otherwise (" 2", "-1").
// - HashForm: the "##" format: digits only where the number has them, so 0
//   gives an empty text and 7 gives "7".
#pragma once

#include <cstdint>
#include <string>

bool TextToNumber(const std::string& text, char decimalSeparator,
                  double* value);
double LeadingNumber(const std::string& text);
bool FloorToInt16(double value, int16_t* result);
bool RoundToInt16(double value, int16_t* result);
bool RoundToInt32(double value, int32_t* result);
std::string DecimalForm(long value);
std::string HashForm(long value);
