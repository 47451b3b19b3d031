// Locale-free number formatting: the forms of each kind, non-finite values, signs, precisions and the size limit.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "KOVStepNumberFormatting.h"

namespace {
TEST(NumberFormatting, Integers) {
  struct Case {
    std::int32_t value;
    const char* text;
  };
  // The lower limit is the delicate value: -2147483648 has no positive counterpart in 32 bits, so
  // a conversion that negates first and then writes digits would overflow on it.
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{-5, "-5"}, Case{2147483647, "2147483647"},
                        Case{std::numeric_limits<std::int32_t>::min(), "-2147483648"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IntegerToUnicodeString(c.value).str(), c.text);
  }
}

// Builds a double from its exact bit pattern. The NaN cases need this because sign, quiet bit and
// payload decide the text, and arithmetic does not promise any of them.
double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

TEST(NumberFormatting, Reals) {
  struct Case {
    double value;
    int kind;
    int precision;
    std::string text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Kinds 1, 2 and 3 give exponent, fixed and general form; 0 and 7 both give hexadecimal, so 3.0
  // = 1.5 * 2^1 becomes 1.8p+1. A negative precision falls back to the default, six decimals for
  // 2.5 in fixed form. In general form with precision 6, exponent -4 stays fixed while -5 and 6
  // switch to exponent form. A negative quiet NaN without payload reads -nan(ind), and one payload
  // bit turns it into -nan.
  const std::vector<Case> cases = {
      {0.1, 3, 16, "0.1"},
      {0.1, 2, 20, "0.10000000000000000555"},
      {0.1, 3, 20, "0.10000000000000000555"},
      {0.025, 2, 20, "0.02500000000000000139"},
      {-0.0, 3, 16, "-0"},
      {-0.0, 2, 2, "-0.00"},
      {2.5, 2, -1, "2.500000"},
      {2.5, 1, -1, "2.500000e+00"},
      {12345.678, 1, 2, "1.23e+04"},
      {1e-300, 1, 0, "1e-300"},
      {0.0001, 3, 6, "0.0001"},
      {0.00001, 3, 6, "1e-05"},
      {123456.0, 3, 6, "123456"},
      {1234567.0, 3, 6, "1.23457e+06"},
      {100.0, 3, 0, "1e+02"},
      {0.5, 3, -3, "0.5"},
      {1.0, 3, 16, "1"},
      {3.0, 0, 4, "1.8000p+1"},
      {3.0, 7, -1, "1.8p+1"},
      {inf, 1, 6, "inf"},
      {inf, 2, 6, "inf"},
      {inf, 3, 16, "inf"},
      {inf, 9, 2, "inf"},
      {-inf, 3, 16, "-inf"},
      {FromBits(0x7ff8000000000000ull), 3, 16, "nan"},
      {FromBits(0xfff8000000000000ull), 3, 16, "-nan(ind)"},
      {FromBits(0xfff8000000000001ull), 2, 16, "-nan"},
      {FromBits(0x7ff0000000000001ull), 3, 16, "nan(snan)"},
      {FromBits(0xfff0000000000001ull), 1, 6, "-nan(snan)"},
      {1.0, 2, 1000000000, ""},
      {1.0, 1, 1000000000, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " kind " + std::to_string(c.kind) + " precision " + std::to_string(c.precision));
    EXPECT_EQ(RealToUnicodeString(c.value, c.kind, c.precision).str(), c.text);
  }
}

// 1e300 in fixed form has 301 integer digits: the result may take 511 characters, never 512.
TEST(NumberFormatting, ResultsThatDoNotFitAreEmpty) {
  struct Case {
    double value;
    int precision;
    size_t length;  // 0: empty
  };
  // Sign, 301 digits, point and decimals all count: 301 + 1 + 209 = 511 still fits, 210 decimals
  // make 512 and give nothing. The minus sign costs one more decimal, so -1e300 stops at 208.
  for (const Case& c : {Case{1e300, 20, 322}, Case{1e300, 209, 511}, Case{1e300, 210, 0}, Case{-1e300, 208, 511},
                        Case{-1e300, 209, 0}, Case{1e300, 100000, 0}}) {
    SCOPED_TRACE(std::to_string(c.value) + " precision " + std::to_string(c.precision));
    const std::string text = RealToUnicodeString(c.value, 2, c.precision).str();
    EXPECT_EQ(text.size(), c.length);
    // An empty result has no point to find, and the subtraction below would wrap around.
    if (c.length) {
      EXPECT_EQ(text.find('.'), text.size() - static_cast<size_t>(c.precision) - 1);
    }
  }
}

// The output is that of the C library in the "C" locale, digit for digit.
TEST(NumberFormatting, AgreesWithTheCLocale) {
  // snprintf takes its decimal point from the process locale, so the reference text is only
  // comparable once LC_NUMERIC is "C".
  ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
  // The empty first entry lets the kind serve directly as the index.
  const char* formats[] = {"", "%.*e", "%.*f", "%.*g"};
  // At precision 0 the values 0.5, 1.5 and 2.5 are exact ties, where the rounding rule alone
  // decides the digit.
  for (double value : {0.1, 1.0 / 3.0, 2.0 / 3.0, 123456789.125, 1e-7, 6.02214076e23, 0.5, 1.5, 2.5, 1e21}) {
    for (int kind = 1; kind <= 3; ++kind) {
      for (int precision : {0, 1, 6, 16, 17, 20}) {
        // Ample for these values: the longest, 6.02214076e23 with 20 decimals, takes 24 + 1 + 20 =
        // 45 characters.
        char expected[512];
        std::snprintf(expected, sizeof expected, formats[kind], precision, value);
        EXPECT_EQ(RealToUnicodeString(value, kind, precision).str(), expected)
            << value << " kind " << kind << " precision " << precision;
      }
    }
  }
}
}  // namespace
