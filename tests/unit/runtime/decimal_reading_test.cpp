// The exact decimal reading: the forms it takes, its limits, and its results
// bit for bit against the standard library's std::from_chars, which the host
// read its numbers with before, over many texts: exact halfway points between
// two doubles, texts just beside them, long and short ones, subnormal and
// huge ones. (The C library's strtod is no reference: glibc 2.36 rounds some
// long subnormal texts the wrong way.)
#include "runtime/decimal_reading.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

uint64_t Bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// What the reading must give for a text: from_chars's double, unless it
// finds the number out of range (too large, or not zero but rounding to
// zero) or takes only part of the text.
bool Expected(const std::string& text, double* value) {
  const char* last = text.data() + text.size();
  double parsed = 0;
  const auto result = std::from_chars(text.data(), last, parsed);
  if (result.ec != std::errc() || result.ptr != last || !std::isfinite(parsed))
    return false;
  *value = parsed;
  return true;
}

void ExpectLikeFromChars(const std::string& text) {
  double expected = 0;
  const bool ok = Expected(text, &expected);
  double read = -12345;
  ASSERT_EQ(ReadDecimal(text, &read), ok) << text;
  if (ok) {
    ASSERT_EQ(Bits(read), Bits(expected)) << text;
  } else {
    ASSERT_EQ(read, -12345) << "written on failure: " << text;
  }
}

TEST(DecimalReading, TakesOnlyItsForm) {
  const char* const numbers[] = {"7", "-7", "7.", ".5", "-.5", "0", "-0",
                                 "007.2500", "1e5", "1e+5", "1e-5", "0.0e-9"};
  for (const char* text : numbers) ExpectLikeFromChars(text);
  const char* const others[] = {"", "-", ".", "-.", "+7", "1e", "1e+", "1e-",
                                "e5", "1.5.2", "1 ", " 1", "1E5", "0x10",
                                "inf", "nan", "1e5x"};
  for (const char* text : others) {
    double value = -12345;
    EXPECT_FALSE(ReadDecimal(text, &value)) << text;
    EXPECT_EQ(value, -12345) << text;
  }
  double zero = 1;
  ASSERT_TRUE(ReadDecimal("-0.000", &zero));
  EXPECT_TRUE(zero == 0.0 && std::signbit(zero));
}

TEST(DecimalReading, HoldsAtTheEdgesOfTheDoubles) {
  const std::string texts[] = {
      "1.7976931348623157e308", "1.7976931348623158e308",
      "1.7976931348623159e308", "179769313486231580793728971405301e276",
      "1e308", "1e309", "9.9e308", "2.2250738585072014e-308",
      "2.2250738585072011e-308", "2.2250738585072012e-308",
      "4.9406564584124654e-324", "2.4703282292062327e-324",
      "2.4703282292062328e-324", "2.4703282292062327208828439643411068618252990130716238221279284125033775363510437593264991818081799618989828234772285886546332835517796989819938739800539093906315035659515570226392290858392449105184435931802849936536152500319370457678249219365623669863658480757001585769269903706311928279558551332927834338409351978015531246597263579574622766465272827220056374006485499977096599470454020828166226237857393450736339007967761930577506740176324673600968951340535537458516661134223766678604162159680461914467291840300530057530849048765391711386591646239524912623653881879636239373280423891018672348497668235089863388587925628302755995657524455507255189313690836254779186948667994968324049705821028513185451396213837722826145437693412532098591327667236328125e-324",
      "1e-324", "1e-400", "0.000000000000000000000000000001e-300",
      "123456789012345678901234567890123456789012345678901234567890",
      "1e1000000000000000000000", "1e-1000000000000000000000",
      "0e1000000000000000000000"};
  for (const std::string& text : texts) ExpectLikeFromChars(text);
}

// A decimal text of a whole number times 2^-scale (exact: 2^-scale is
// 5^scale / 10^scale), worked out in base 10^9.
std::string ScaledText(uint64_t whole, int scale) {
  std::vector<uint64_t> groups{whole % 1000000000, whole / 1000000000 % 1000000000,
                               whole / 1000000000 / 1000000000};
  for (int left = scale; left > 0;) {
    const int step = left < 13 ? left : 13;
    uint64_t factor = 1;
    for (int i = 0; i < step; ++i) factor *= 5;
    uint64_t carry = 0;
    for (uint64_t& group : groups) {
      const uint64_t product = group * factor + carry;
      group = product % 1000000000;
      carry = product / 1000000000;
    }
    for (; carry != 0; carry /= 1000000000) groups.push_back(carry % 1000000000);
    left -= step;
  }
  while (groups.size() > 1 && groups.back() == 0) groups.pop_back();
  std::string digits = std::to_string(groups.back());
  for (std::size_t i = groups.size() - 1; i-- > 0;) {
    const std::string group = std::to_string(groups[i]);
    digits += std::string(9 - group.size(), '0') + group;
  }
  if (scale == 0) return digits;
  if (digits.size() <= static_cast<std::size_t>(scale))
    digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
  digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
  return digits;
}

TEST(DecimalReading, MatchesFromCharsOnHalfwayPointsAndTheirNeighbours) {
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 3000; ++i) {
    // An odd 54-bit whole number lies halfway between two doubles; scaled by
    // a power of two it still does, down to the subnormals.
    const uint64_t low = random() & ((uint64_t{1} << 53) - 1);
    const uint64_t whole = (uint64_t{1} << 53) | low | 1;
    const int scale = static_cast<int>(random() % 1130);
    const std::string halfway = ScaledText(whole, scale);
    ExpectLikeFromChars(halfway);
    // Just above, and just below: a scaled text ends in 5, a whole one is odd.
    const std::string point = scale == 0 ? "." : "";
    ExpectLikeFromChars(halfway + point + "00000000000000000000001");
    std::string below = scale == 0 ? std::to_string(whole - 1) : halfway;
    if (scale != 0) below.back() = '4';
    ExpectLikeFromChars(below + point + "99999999999999999999999");
  }
}

TEST(DecimalReading, MatchesFromCharsOnManyTexts) {
  std::mt19937 random(1989);
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    const int digits = 1 + static_cast<int>(random() % 40);
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      // Runs of zeros and nines, the hard cases, as often as other digits.
      const unsigned kind = random() % 4;
      const unsigned digit = kind == 0 ? 0 : kind == 1 ? 9 : random() % 10;
      text += static_cast<char>('0' + digit);
    }
    if (random() % 4 != 0) {
      const int exponent = static_cast<int>(random() % 760) - 380;
      text += 'e';
      text += std::to_string(exponent);
    }
    ExpectLikeFromChars(text);
  }
}

}  // namespace
