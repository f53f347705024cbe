/*
 * Tests number formatting into strings (integers with padding and sign styles, floats with fixed
 * decimals or a short exponent form), printf into std::string, a strict integer parser, counting
 * of spaces, and the names of latitude/longitude tile files.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "runtime/str_utils.h"

namespace {
// Returns whatever int_to_str leaves in a string pre-filled with junk, so any text it fails to
// replace shows up in the result.
std::string i2s(int v, int n, str_format_type f, int m = 0) {
  std::string s = "junk";
  int_to_str(v, &s, n, f, m);
  return s;
}
std::string f2s(float x, int w, int d, str_format_type f = format_plain) {
  std::string s = "junk";
  flt_to_str(x, &s, w, d, f);
  return s;
}
}  // namespace

// The second value is the digit width used by the padding styles, and the plus style always shows
// a sign, so 42 at width 5 gives "+00042".
TEST(IntToStr, Styles) {
  struct Case {
    int v, n;
    str_format_type f;
    int m;
    const char* expect;
  } cases[] = {
      {42, 5, format_plain, 0, "42"},
      {42, 5, format_zero_pad, 0, "00042"},
      {42, 5, format_space_pad, 0, "   42"},
      {42, 5, format_plus_zero_pad, 0, "+00042"},
      {-42, 5, format_space_pad, 0, "-   42"},
      {-42, 5, format_plus_zero_pad, 0, "-00042"},
      {0, 5, format_plain, 0, "0"},
      {0, 0, format_zero_pad, 0, "0"},
      {7, 1, format_plain, 1, "-7"},
      {12345678, 2, format_zero_pad, 0, "12345678"},
      {5, 12, format_zero_pad, 0, "00000005"},  // eight digit places at most
      {99999999, 0, format_plain, 0, "99999999"},
      {123456789, 0, format_plain, 0, "123456789"},
      {INT_MAX, 0, format_plain, 0, "2147483647"},
      {INT_MIN, 0, format_plain, 0, "-2147483648"},
      {INT_MIN, 3, format_space_pad, 0, "-2147483648"},
      {-1, 3, format_zero_pad, 0, "-001"},
  };
  for (const auto& c : cases) EXPECT_EQ(i2s(c.v, c.n, c.f, c.m), c.expect) << c.v << " " << c.n;
}

TEST(FltToStr, DecimalsAndShortExponentForm) {
  struct Case {
    float x;
    int w, d;
    str_format_type f;
    const char* expect;
  } cases[] = {
      {3.14159f, 4, 2, format_plain, "3.14"},
      {-0.04f, 2, 1, format_plain, "-0.0"},
      {-0.06f, 2, 1, format_plain, "-0.1"},
      {2.5f, 3, 0, format_plain, "2"},
      {-2.5f, 3, 0, format_plain, "-2"},
      {12345.0f, 3, 0, format_plain, "1.2x4"},
      {12345.0f, 5, 0, format_plain, "12345"},
      {9.6f, 1, 0, format_plain, "9.6x0"},
      {1.25f, 4, 2, format_zero_pad, "01.25"},
      {0.5f, 3, 1, format_space_pad, " 0.5"},
      {2.25f, 3, 1, format_plain, "2.3"},  // halves away from zero
      {-2.25f, 3, 1, format_plain, "-2.3"},
      {1e30f, 3, 0, format_plain, "1.0x0"},  // more than nine divisions
  };
  for (const auto& c : cases) EXPECT_EQ(f2s(c.x, c.w, c.d, c.f), c.expect) << c.x;
}

// Infinity and NaN print as text, and values too large are clamped: 3e9 with 2 decimals scales to
// at most 2147483647, printed as 21474836.47.
TEST(FltToStr, OutOfRangeInputsStayBounded) {
  EXPECT_EQ(f2s(std::numeric_limits<float>::infinity(), 3, 0), "inf");
  EXPECT_EQ(f2s(-std::numeric_limits<float>::infinity(), 3, 2), "-inf");
  EXPECT_EQ(f2s(std::nanf(""), 3, 1), "nan");
  // Too big for the 32-bit scaled value: clamped, never undefined.
  EXPECT_EQ(f2s(3e9f, 10, 2), "21474836.47");
  EXPECT_EQ(f2s(3e9f, 12, 0), "2147483647");
  EXPECT_EQ(f2s(1.5f, 12, 11), "1.500000000");  // decimals beyond 9 are taken as 9
}

// The cases cover output of 9 and 10 characters and output of over ten thousand characters, which
// all have to come back whole.
TEST(StlPrintf, ShortAndLongOutput) {
  EXPECT_EQ(stl_printf("%+03d%+04d/", 40, -130), "+40-130/");
  EXPECT_EQ(stl_printf("%s", ""), "");
  EXPECT_EQ(stl_printf("123456789"), "123456789");
  EXPECT_EQ(stl_printf("1234567890"), "1234567890");
  const std::string big(10000, 'x');
  EXPECT_EQ(stl_printf("<%s>", big.c_str()), "<" + big + ">");
}

// Returns -1 for rejected text: empty input, a lone sign, any non-digit or space, and ten or more
// digits, while nine digits are accepted.
TEST(StrToInt, StrictParser) {
  struct Case {
    const char* t;
    int expect;
  } cases[] = {
      {"123", 123},  {"-45", -45}, {"+7", 7},     {"", -1},           {"12a", -1},
      {" 12", -1},   {"-", -1},    {"+", -1},     {"1234567890", -1}, {"123456789", 123456789},
      {"1-2", 92},   {"0", 0},     {"-0", 0},     {"--1", 9},     {"-999999999", -999999999},
  };
  for (const auto& c : cases) EXPECT_EQ(str_to_int(c.t), c.expect) << c.t;
}

// Only the space character counts; a tab stops the count.
TEST(CountBlanks, LeadingAndTrailing) {
  EXPECT_EQ(UTL_count_leading("  a"), 2);
  EXPECT_EQ(UTL_count_leading("a  "), 0);
  EXPECT_EQ(UTL_count_leading("   "), 3);
  EXPECT_EQ(UTL_count_leading("\ta"), 0);
  EXPECT_EQ(UTL_count_leading(""), 0);
  EXPECT_EQ(UTL_count_trailing("a  "), 2);
  EXPECT_EQ(UTL_count_trailing("  a"), 0);
  EXPECT_EQ(UTL_count_trailing("   "), 3);
  EXPECT_EQ(UTL_count_trailing("a\t"), 0);
  EXPECT_EQ(UTL_count_trailing(""), 0);
}

// The folder part rounds each coordinate down to a multiple of ten (47 gives 40, -122 gives -130,
// -5 gives -10), using two latitude digits and three longitude digits, each with a sign.
TEST(LatLonTileName, Blocks) {
  std::string s;
  return_latlon_str_dsf(47, -122, &s);
  EXPECT_EQ(s, "+40-130/+47-122.dsf");
  return_latlon_str_dsf(-5, 3, &s);
  EXPECT_EQ(s, "-10+000/-05+003.dsf");
  return_latlon_str_dsf(0, 0, &s);
  EXPECT_EQ(s, "+00+000/+00+000.dsf");
  EXPECT_EQ(s.size(), 19u);
  return_latlon_str_dsf(INT_MAX, INT_MIN, &s);  // nonsense input, but no overflow
  EXPECT_FALSE(s.empty());
}
