// The exact reading of a decimal number: the value as a fraction of two big
// whole numbers, divided down to the 53 bits of a double's mantissa, with
// the remainder deciding the rounding.
#include "runtime/decimal_reading.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A whole number of any size, least significant 32 bits first, no leading
// zero limbs.
using Big = std::vector<uint32_t>;

void MultiplyAdd(Big& number, uint32_t factor, uint32_t addend) {
  uint64_t carry = addend;
  for (uint32_t& limb : number) {
    carry += static_cast<uint64_t>(limb) * factor;
    limb = static_cast<uint32_t>(carry);
    carry >>= 32;
  }
  if (carry != 0) number.push_back(static_cast<uint32_t>(carry));
}

void MultiplyByPowerOfTen(Big& number, long exponent) {
  for (; exponent >= 9; exponent -= 9) MultiplyAdd(number, 1000000000u, 0);
  for (; exponent > 0; --exponent) MultiplyAdd(number, 10u, 0);
}

void ShiftLeft(Big& number, long bits) {
  if (number.empty() || bits <= 0) return;
  const std::size_t limbs = static_cast<std::size_t>(bits / 32);
  const int rest = static_cast<int>(bits % 32);
  if (rest != 0) {
    uint32_t carry = 0;
    for (uint32_t& limb : number) {
      const uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) number.push_back(carry);
  }
  number.insert(number.begin(), limbs, 0u);
}

long BitLength(const Big& number) {
  if (number.empty()) return 0;
  long bits = static_cast<long>(number.size() - 1) * 32;
  for (uint32_t top = number.back(); top != 0; top >>= 1) ++bits;
  return bits;
}

int Compare(const Big& a, const Big& b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = a.size(); i-- > 0;) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  }
  return 0;
}

// a -= b, where a >= b.
void Subtract(Big& a, const Big& b) {
  int64_t borrow = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    int64_t difference = static_cast<int64_t>(a[i]) - borrow -
                         (i < b.size() ? static_cast<int64_t>(b[i]) : 0);
    borrow = difference < 0 ? 1 : 0;
    if (difference < 0) difference += int64_t{1} << 32;
    a[i] = static_cast<uint32_t>(difference);
  }
  while (!a.empty() && a.back() == 0) a.pop_back();
}

// quotient = numerator / denominator for a quotient below 2^54; numerator
// keeps the remainder.
uint64_t Divide(Big& numerator, const Big& denominator) {
  uint64_t quotient = 0;
  for (int bit = 54; bit >= 0; --bit) {
    Big shifted = denominator;
    ShiftLeft(shifted, bit);
    if (Compare(numerator, shifted) >= 0) {
      Subtract(numerator, shifted);
      quotient |= uint64_t{1} << bit;
    }
  }
  return quotient;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool ReadDecimal(const std::string& text, double* value) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (negative) ++at;

  // The mantissa's digits without the point; each digit after the point
  // lowers the decimal exponent by one.
  std::string digits;
  int64_t exponent = 0;
  while (at < text.size() && IsDigit(text[at])) digits.push_back(text[at++]);
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && IsDigit(text[at]); ++at) {
      digits.push_back(text[at]);
      --exponent;
    }
  }
  if (digits.empty()) return false;
  if (at < text.size() && text[at] == 'e') {
    ++at;
    const bool exponentNegative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    if (at == text.size()) return false;
    // Past 10^15 the result is zero or too large whatever the digits.
    int64_t written = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
      if (written < 1000000000000000) written = written * 10 + (text[at] - '0');
    }
    exponent += exponentNegative ? -written : written;
  }
  if (at != text.size()) return false;

  // The significant digits, first to last: value = those * 10^exponent.
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    *value = negative ? -0.0 : 0.0;
    return true;
  }
  const std::size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int64_t>(digits.size() - 1 - last);
  const int64_t magnitude = exponent + static_cast<int64_t>(last + 1 - first);
  // 10^(magnitude - 1) <= value < 10^magnitude: at 10^309 and above past
  // the largest double, below 10^-324 under half the smallest subnormal.
  if (magnitude > 309 || magnitude <= -324) return false;

  Big numerator;
  for (std::size_t i = first; i <= last; ++i) {
    MultiplyAdd(numerator, 10u, static_cast<uint32_t>(digits[i] - '0'));
  }
  Big denominator{1u};
  // Bounded by the digits' count and the magnitude checked above.
  MultiplyByPowerOfTen(exponent >= 0 ? numerator : denominator,
                       static_cast<long>(exponent >= 0 ? exponent : -exponent));

  // 2^power <= value < 2^(power + 1).
  long power = BitLength(numerator) - BitLength(denominator);
  {
    Big scaledNumerator = numerator;
    Big scaledDenominator = denominator;
    ShiftLeft(power >= 0 ? scaledDenominator : scaledNumerator,
              power >= 0 ? power : -power);
    if (Compare(scaledNumerator, scaledDenominator) < 0) --power;
  }
  if (power > 1023) return false;

  // value / 2^scale has 53 bits before the point, fewer for a subnormal.
  const long scale = (power < -1022 ? -1022 : power) - 52;
  ShiftLeft(scale >= 0 ? denominator : numerator, scale >= 0 ? scale : -scale);
  uint64_t mantissa = Divide(numerator, denominator);
  ShiftLeft(numerator, 1);
  const int half = Compare(numerator, denominator);
  if (half > 0 || (half == 0 && (mantissa & 1) != 0)) ++mantissa;
  if (mantissa == 0) return false;

  // A normal double: biased exponent and the 52 bits after the leading one.
  // A subnormal's mantissa is its bit pattern (2^52 is the smallest normal).
  uint64_t bits = mantissa;
  long biased = scale + 52 + 1023;
  if (mantissa == uint64_t{1} << 53) {
    mantissa >>= 1;
    ++biased;
  }
  if (mantissa >= uint64_t{1} << 52) {
    if (biased >= 2047) return false;
    bits = (static_cast<uint64_t>(biased) << 52) |
           (mantissa & ((uint64_t{1} << 52) - 1));
  }
  if (negative) bits |= uint64_t{1} << 63;
  std::memcpy(value, &bits, sizeof bits);
  return true;
}
