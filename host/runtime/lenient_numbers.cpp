// The form runtime's lenient text-to-number conversions and number formats.
#include "runtime/lenient_numbers.h"

#include <cmath>

#include "runtime/decimal_reading.h"

namespace {

// Blanks that may surround a number given to TextToNumber.
bool IsSurroundingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

// Characters that LeadingNumber skips wherever they stand.
bool IsIgnoredBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsExponentMark(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// The value of one digit in base 16 or 8, or -1.
int RadixDigit(char c, int base) {
  int digit = -1;
  if (c >= '0' && c <= '9') {
    digit = c - '0';
  } else if (c >= 'a' && c <= 'f') {
    digit = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'F') {
    digit = c - 'A' + 10;
  }
  return digit < base ? digit : -1;
}

// The base of a radix prefix "&H" or "&O" at text[pos], or 0.
int RadixPrefix(const std::string& text, std::size_t pos) {
  if (pos + 1 >= text.size() || text[pos] != '&') {
    return 0;
  }
  const char mark = text[pos + 1];
  if (mark == 'H' || mark == 'h') {
    return 16;
  }
  if (mark == 'O' || mark == 'o') {
    return 8;
  }
  return 0;
}

// A hexadecimal or octal literal is a 16-bit integer when its bits fit in 16,
// otherwise a 32-bit one, so "&HFFFF" is -1 and "&H10000" is 65536, as the
// runtime reads such literals.
double RadixValue(uint64_t bits) {
  if (bits <= 0xFFFFu) {
    return static_cast<int16_t>(static_cast<uint16_t>(bits));
  }
  return static_cast<int32_t>(static_cast<uint32_t>(bits));
}

// Adds one digit to a radix literal; false, leaving it as it was, when the
// literal would no longer fit 32 bits.
bool AddRadixDigit(uint64_t* bits, int base, int digit) {
  const uint64_t grown =
      *bits * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
  if (grown > 0xFFFFFFFFu) {
    return false;
  }
  *bits = grown;
  return true;
}

// Reads the digits of a mantissa and exponent out of `text` from `pos`,
// calling next(pos) to find the character after the one at pos (so that the
// caller decides which characters are skipped). Writes the number in the
// form ReadDecimal takes and returns the position after the last character
// that belongs to the number. digits is false when no mantissa digit came.
template <typename Next>
std::size_t ScanDecimal(const std::string& text, std::size_t pos,
                        char decimalSeparator, Next next,
                        std::string* normalized, bool* digits) {
  *digits = false;
  while (pos < text.size() && IsDigit(text[pos])) {
    normalized->push_back(text[pos]);
    *digits = true;
    pos = next(pos);
  }
  if (pos < text.size() && text[pos] == decimalSeparator) {
    std::size_t after = next(pos);
    std::string fraction;
    while (after < text.size() && IsDigit(text[after])) {
      fraction.push_back(text[after]);
      after = next(after);
    }
    if (*digits || !fraction.empty()) {
      normalized->push_back('.');
      normalized->append(fraction.empty() ? "0" : fraction);
      *digits = true;
      pos = after;
    }
  }
  if (*digits && pos < text.size() && IsExponentMark(text[pos])) {
    std::size_t after = next(pos);
    std::string exponent = "e";
    if (after < text.size() && (text[after] == '+' || text[after] == '-')) {
      exponent.push_back(text[after]);
      after = next(after);
    }
    bool exponentDigits = false;
    while (after < text.size() && IsDigit(text[after])) {
      exponent.push_back(text[after]);
      exponentDigits = true;
      after = next(after);
    }
    if (exponentDigits) {
      normalized->append(exponent);
      pos = after;
    }
  }
  return pos;
}

}  // namespace

bool TextToNumber(const std::string& text, char decimalSeparator,
                  double* value) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsSurroundingBlank(text[first])) {
    ++first;
  }
  while (last > first && IsSurroundingBlank(text[last - 1])) {
    --last;
  }
  if (first == last) {
    return false;
  }
  const std::string body = text.substr(first, last - first);

  if (const int base = RadixPrefix(body, 0)) {
    if (body.size() == 2) {
      return false;
    }
    uint64_t bits = 0;
    for (std::size_t i = 2; i < body.size(); ++i) {
      const int digit = RadixDigit(body[i], base);
      if (digit < 0 || !AddRadixDigit(&bits, base, digit)) {
        return false;
      }
    }
    *value = RadixValue(bits);
    return true;
  }

  std::size_t pos = 0;
  std::string normalized;
  if (body[pos] == '+' || body[pos] == '-') {
    if (body[pos] == '-') {
      normalized.push_back('-');
    }
    ++pos;
  }
  bool digits = false;
  const std::size_t end =
      ScanDecimal(body, pos, decimalSeparator,
                  [](std::size_t at) { return at + 1; }, &normalized, &digits);
  if (!digits || end != body.size()) {
    return false;
  }
  return ReadDecimal(normalized, value);
}

double LeadingNumber(const std::string& text) {
  // The position of the next character that is not an ignored blank.
  const auto skip = [&text](std::size_t at) {
    while (at < text.size() && IsIgnoredBlank(text[at])) {
      ++at;
    }
    return at;
  };
  const auto next = [&skip](std::size_t at) { return skip(at + 1); };

  std::size_t pos = skip(0);
  if (const int base = RadixPrefix(text, pos)) {
    uint64_t bits = 0;
    for (pos = skip(pos + 2); pos < text.size(); pos = next(pos)) {
      const int digit = RadixDigit(text[pos], base);
      if (digit < 0 || !AddRadixDigit(&bits, base, digit)) {
        break;
      }
    }
    return RadixValue(bits);
  }

  std::string normalized;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    if (text[pos] == '-') {
      normalized.push_back('-');
    }
    pos = next(pos);
  }
  bool digits = false;
  ScanDecimal(text, pos, '.', next, &normalized, &digits);
  double value = 0.0;
  if (!digits || !ReadDecimal(normalized, &value)) {
    return 0.0;
  }
  return value;
}

bool FloorToInt16(double value, int16_t* result) {
  const double whole = std::floor(value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) {
    return false;
  }
  *result = static_cast<int16_t>(whole);
  return true;
}

namespace {

// The nearest whole number, halves to the even neighbour.
double RoundHalfEven(double value) {
  const double below = std::floor(value);
  const double rest = value - below;
  if (rest > 0.5) {
    return below + 1.0;
  }
  if (rest < 0.5) {
    return below;
  }
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

}  // namespace

bool RoundToInt16(double value, int16_t* result) {
  const double whole = RoundHalfEven(value);
  if (!(whole >= -32768.0 && whole <= 32767.0)) {
    return false;
  }
  *result = static_cast<int16_t>(whole);
  return true;
}

bool RoundToInt32(double value, int32_t* result) {
  const double whole = RoundHalfEven(value);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
    return false;
  }
  *result = static_cast<int32_t>(whole);
  return true;
}

std::string DecimalForm(long value) {
  std::string text = std::to_string(value);
  if (value >= 0) {
    text.insert(text.begin(), ' ');
  }
  return text;
}

std::string HashForm(long value) {
  if (value == 0) {
    return std::string();
  }
  return std::to_string(value);
}
