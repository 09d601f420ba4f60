// The lenient conversions: text to number, the next whole 16-bit number at or
// below it, the numeric reading that ignores blanks, rounding halves to even,
// and the two number formats.
#include "runtime/lenient_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct TextCase {
  const char* text;
  bool isNumber;
  double value;
};

// The &H and &O forms are read as signed integers of the smallest fitting width: &HFFFF fills 16
// bits and is -1, &H10000 needs more and is 65536, &HFFFFFFFF fills 32 bits and is -1 again.
// &H100000000 needs 33 bits and is refused.
TEST(TextToNumber, AcceptsWhatTheRuntimeAcceptsAndNothingElse) {
  const TextCase cases[] = {
      {"2", true, 2},
      {" 2 ", true, 2},
      {"\t2.7\t", true, 2.7},
      {"-0.5", true, -0.5},
      {"+3", true, 3},
      {".5", true, 0.5},
      {"5.", true, 5},
      {"1e2", true, 100},
      {"1E-2", true, 0.01},
      {"2.5e+1", true, 25},
      {"&H10", true, 16},
      {"&h1f", true, 31},
      {"&O17", true, 15},
      {" &o777 ", true, 511},
      {"&HFFFF", true, -1},
      {"&H8000", true, -32768},
      {"&H10000", true, 65536},
      {"&HFFFFFFFF", true, -1},
      {"", false, 0},
      {"   ", false, 0},
      {"x", false, 0},
      {"2x", false, 0},
      {"1 2", false, 0},
      {"-", false, 0},
      {".", false, 0},
      {"1e", false, 0},
      {"e2", false, 0},
      {"&H", false, 0},
      {"&HG", false, 0},
      {"&O8", false, 0},
      {"&X10", false, 0},
      {"&H100000000", false, 0},
      {"1e999", false, 0},
      {"2,5", false, 0},
  };
  for (const TextCase& c : cases) {
    // A value that no case expects, so that a failed conversion which still wrote its result is
    // noticed.
    double value = -12345;
    EXPECT_EQ(TextToNumber(c.text, '.', &value), c.isNumber) << c.text;
    if (c.isNumber) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    } else {
      EXPECT_EQ(value, -12345) << "written on failure: " << c.text;
    }
  }
}

// The decimal reading is exact: the nearest double, halves to the even one,
// however many digits the text has; a number beyond the largest double, or
// one that is not zero but rounds to zero, is no number. Subnormal results
// are numbers.
TEST(TextToNumber, RoundsToTheNearestDoubleAndRefusesWhatNoDoubleHolds) {
  const double max = std::numeric_limits<double>::max();
  const double tiniest = std::numeric_limits<double>::denorm_min();
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes down to the even 2^53;
  // 9007199254740995 goes up to ...996 for the same reason. The long text ending in 125 is exactly
  // 1 + 2^-53, a tie that goes to 1; ending in 126 it is just above the tie and goes up.
  const TextCase cases[] = {
      {"0.1", true, 0.1},
      {"9007199254740993", true, 9007199254740992.0},
      {"9007199254740995", true, 9007199254740996.0},
      {"1.00000000000000011102230246251565404236316680908203125", true, 1.0},
      {"1.00000000000000011102230246251565404236316680908203126", true,
       1.0000000000000002},
      {"123456789012345678901234567890e-29", true, 1.2345678901234567},
      {"2.2250738585072011e-308", true, 2.2250738585072009e-308},
      {"4.9e-324", true, tiniest},
      {"2.4703282292062328e-324", true, tiniest},
      {"7.4109846876186982e-323", true, 15 * tiniest},
      {"1.7976931348623158e308", true, max},
      {"0e999999", true, 0.0},
      {"0.000e-500", true, 0.0},
      {"2.4703282292062327e-324", false, 0},
      {"2.4e-324", false, 0},
      {"1e-400", false, 0},
      {"-1e-400", false, 0},
      {"1.7976931348623159e308", false, 0},
      {"-1e309", false, 0},
  };
  for (const TextCase& c : cases) {
    double value = -12345;
    EXPECT_EQ(TextToNumber(c.text, '.', &value), c.isNumber) << c.text;
    // Compared exactly, as EXPECT_DOUBLE_EQ would let a result a few units off in the last place
    // pass.
    EXPECT_EQ(value, c.isNumber ? c.value : -12345) << c.text;
  }
  double negativeZero = 1;
  ASSERT_TRUE(TextToNumber("-0", '.', &negativeZero));
  // Negative zero compares equal to zero, so the sign has to be asked for separately.
  EXPECT_TRUE(negativeZero == 0.0 && std::signbit(negativeZero));
  // LeadingNumber has no way to report failure: the text that TextToNumber refuses as too small
  // gives 0 here.
  EXPECT_EQ(LeadingNumber("1e-400"), 0.0);
  EXPECT_EQ(LeadingNumber("9007199254740993x"), 9007199254740992.0);
}

TEST(TextToNumber, UsesTheLocalesDecimalSeparator) {
  double value = 0;
  ASSERT_TRUE(TextToNumber(" 2,5 ", ',', &value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  // The separator passed in replaces the point and is not accepted beside it.
  EXPECT_FALSE(TextToNumber("2.5", ',', &value));
}

// The conversion of a settings value: text to number, then the next whole
// number at or below it as a 16-bit integer.
struct SettingCase {
  const char* text;
  // True only if both steps succeed, the reading of the text and the fit into 16 bits.
  bool converts;
  int16_t value;
};

// The range counts after flooring: 32767.9 becomes 32767 and fits, while -32768.1 becomes -32769
// and does not. Flooring is not cutting off the fraction, so -0.5 gives -1.
TEST(SettingConversion, FloorsToSixteenBitsOrFails) {
  const SettingCase cases[] = {
      {"2.7", true, 2},      {"-0.5", true, -1},    {" 2 ", true, 2},
      {"x", false, 0},       {"40000", false, 0},   {"&H10", true, 16},
      {"&O17", true, 15},    {"1e2", true, 100},    {"32767.9", true, 32767},
      {"-32768", true, -32768}, {"-32768.1", false, 0}, {"32768", false, 0},
      {"5", true, 5},        {"&HFFFF", true, -1},
  };
  for (const SettingCase& c : cases) {
    double number = 0;
    int16_t whole = 99;
    const bool converts =
        TextToNumber(c.text, '.', &number) && FloorToInt16(number, &whole);
    EXPECT_EQ(converts, c.converts) << c.text;
    if (c.converts) {
      EXPECT_EQ(whole, c.value) << c.text;
    } else {
      EXPECT_EQ(whole, 99) << "written on failure: " << c.text;
    }
  }
}

TEST(FloorToInt16, FailsForWhatIsNoNumber) {
  int16_t whole = 7;
  // NaN compares false with both limits, so a check that only asks whether the number is too small
  // or too large would let it through.
  EXPECT_FALSE(FloorToInt16(std::numeric_limits<double>::quiet_NaN(), &whole));
  EXPECT_FALSE(FloorToInt16(std::numeric_limits<double>::infinity(), &whole));
  EXPECT_EQ(whole, 7);
}

// There is no success flag as in TextCase: a text without a readable start is expected to give 0.
struct ReadingCase {
  const char* text;
  double value;
};

// Blanks, tabs and line ends are dropped even between digits, so " 1234 99" reads as 123499. An
// exponent without digits is left off, and "1e+" gives 1. In &H7FFFFFFF1 the reading stops before
// the digit that would exceed 32 bits and keeps 2147483647, where TextToNumber refuses a number
// that is too long.
TEST(LeadingNumber, IgnoresBlanksAndStopsAtTheFirstCharacterThatCannotGoOn) {
  const ReadingCase cases[] = {
      {"1234", 1234},   {" 1234", 1234},   {" 1234 99", 123499},
      {"x1234", 0},     {"", 0},           {"   ", 0},
      {"234", 234},     {"12abc", 12},     {"-5", -5},
      {"  - 7", -7},    {"1.5.3", 1.5},    {". 5", 0.5},
      {"1e3", 1000},    {"1e", 1},         {"1e+", 1},
      {"&H1F", 31},     {"&H 1F", 31},     {"&HFFFF", -1},
      {"&O17x", 15},    {"&Hx", 0},        {"1\t2\n3", 123},
      {"&H7FFFFFFF1", 2147483647},
      {"-", 0},         {"+8", 8},
  };
  for (const ReadingCase& c : cases) {
    EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
  }
}

struct RoundCase {
  double value;
  bool fits;
  // Whether the rounded number, not the original one, lies in the target type's range. The 32-bit
  // field below holds the expected result for both widths.
  int32_t rounded;
};

TEST(Rounding, HalvesGoToTheEvenNeighbour) {
  // Rounding to even makes the two ends differ: 32767.5 goes to 32768, which is too large, but
  // -32768.5 goes to -32768, which still fits.
  const RoundCase cases16[] = {
      {2.5, true, 2},       {3.5, true, 4},          {-2.5, true, -2},
      {-3.5, true, -4},     {2.4, true, 2},          {2.6, true, 3},
      {0.5, true, 0},       {1.5, true, 2},          {32767.4, true, 32767},
      {32767.5, false, 0},  {-32768.5, true, -32768}, {-32769, false, 0},
  };
  for (const RoundCase& c : cases16) {
    int16_t rounded = 99;
    EXPECT_EQ(RoundToInt16(c.value, &rounded), c.fits) << c.value;
    // On failure the output must still hold the 99 it started with.
    EXPECT_EQ(rounded, c.fits ? c.rounded : 99) << c.value;
  }

  // The smallest value is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit int
  // before the minus is applied.
  const RoundCase cases32[] = {
      {2.5, true, 2},
      {123499, true, 123499},
      {2147483647.4, true, 2147483647},
      {2147483647.5, false, 0},
      {-2147483648.5, true, -2147483647 - 1},
      {1e12, false, 0},
  };
  for (const RoundCase& c : cases32) {
    int32_t rounded = 99;
    EXPECT_EQ(RoundToInt32(c.value, &rounded), c.fits) << c.value;
    EXPECT_EQ(rounded, c.fits ? c.rounded : 99) << c.value;
  }
  int32_t rounded = 0;
  EXPECT_FALSE(RoundToInt32(std::nan(""), &rounded));
}

// The first character is the sign's place, so zero and positive numbers get a blank there: 2 gives
// two characters, as -1 does.
TEST(NumberForms, DecimalHasABlankOrAMinusInFront) {
  EXPECT_EQ(DecimalForm(2), " 2");
  EXPECT_EQ(DecimalForm(0), " 0");
  EXPECT_EQ(DecimalForm(-1), "-1");
  EXPECT_EQ(DecimalForm(32767), " 32767");
  EXPECT_EQ(DecimalForm(-32768), "-32768");
}

// Unlike DecimalForm, this form puts no blank in front of a positive number, and zero gives no
// digit at all.
TEST(NumberForms, HashFormLeavesZeroEmpty) {
  EXPECT_EQ(HashForm(0), "");
  EXPECT_EQ(HashForm(7), "7");
  EXPECT_EQ(HashForm(12), "12");
  EXPECT_EQ(HashForm(-7), "-7");
}

}  // namespace
