/*
 * Table tests for the text-to-number helpers. ReadFloatPrefix reads a leading decimal float after
 * white space and clamps values out of range to ±FLT_MAX, giving 0 for hexadecimal, inf and nan.
 * ReadFloatConversion is checked against strtof, ReadIntPrefix saturates at the int limits, and
 * ReadCheckedIntPrefix refuses what it cannot read exactly. SaturatingInt and FormatFixed2 are
 * checked against fixed values and against snprintf.
 */
#include "framework/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

// An incomplete exponent is ignored ("2e" and "2e+" give 2), and a comma ends the number ("1,5"
// gives 1). 1e-400 underflows to 0 while 1e-40 keeps its subnormal value, and "0.0001e400" still
// clamps to FLT_MAX.
TEST(NumberTextTest, FloatPrefixTable) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"", 0.0f},          {"12", 12.0f},      {"  \t12", 12.0f},   {"-3.5x", -3.5f},
      {"+2", 2.0f},        {".5", 0.5f},       {"-.5", -0.5f},      {"5.", 5.0f},
      {"1e3", 1000.0f},    {"1.5E-2", 0.015f}, {"2e", 2.0f},        {"2e+", 2.0f},
      {"0.1", 0.1f},       {"12abc", 12.0f},   {"1,5", 1.0f},       {"abc", 0.0f},
      {".", 0.0f},         {"-", 0.0f},        {"- 5", 0.0f},       {"+-5", 0.0f},
      {"0x10", 0.0f},      {"inf", 0.0f},      {"nan", 0.0f},       {"1e400", FLT_MAX},
      {"-1e400", -FLT_MAX}, {"1e39", FLT_MAX}, {"1e-400", 0.0f},    {"1e-40", 1e-40f},
      {"0.0001e400", FLT_MAX}, {"1e99999999999999999999", FLT_MAX},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadFloatPrefix(c.text), c.value);
  }
}

// Where a number that is no finite float must be seen, the reader gives what
// the C library's conversion gives (hexadecimal aside, which scripts never
// hold).
TEST(NumberTextTest, FloatConversionReadsAsTheCLibrary) {
  for (const char* text :
       {"", "12", "  -3.5x", ".5", "abc", "-", "1e39", "-1e400", "1e99999999999999999999",
        "1e-400", "1e-40", "inf", "-INF", " +Infinity", "infx", "in", "nan", "-NaN(1)", "na"}) {
    SCOPED_TRACE(text);
    // strtof is the reference. NaN never equals itself, so a NaN result is checked with isnan.
    const float expected = std::strtof(text, nullptr);
    const float value = ReadFloatConversion(text);
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(value));
    } else {
      EXPECT_EQ(value, expected);
    }
  }
}

// Reading stops at '.' or 'e', so "3.9" gives 3 and "1e3" gives 1. Values past the range clamp to
// INT_MAX or INT_MIN.
TEST(NumberTextTest, IntPrefixTable) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"42", 42},
      {" -7x", -7},
      {"+3", 3},
      {"3.9", 3},
      {"-3.9", -3},
      {".5", 0},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"1e3", 1},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"-99999999999999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadIntPrefix(c.text), c.value);
  }
}

// A text that holds no int, or one beyond the range, is refused rather than
// read as another number.
TEST(NumberTextTest, CheckedIntPrefixTable) {
  // Leading zeros and "-0" are accepted. A sign with no digit after it, ".5", "- 5" and anything
  // past the int range give nullopt instead of a clamped value.
  const struct {
    const char* text;
    std::optional<int> value;
  } cases[] = {
      {"42", 42},          {" \t-7x", -7},      {"+3", 3},
      {"3.9", 3},          {"0012", 12},          {"-0", 0},
      {"", std::nullopt},  {"abc", std::nullopt}, {"-", std::nullopt},
      {"+-5", std::nullopt}, {".5", std::nullopt}, {"- 5", std::nullopt},
      {"2147483647", INT_MAX},        {"-2147483648", INT_MIN},
      {"2147483648", std::nullopt},   {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadCheckedIntPrefix(c.text), c.value);
  }
}

// Truncates toward zero and maps NaN to 0. 2147483520 is exactly a float below 2^31 and converts
// as is, while 2147483648.0f is 2^31 and saturates to INT_MAX.
TEST(NumberTextTest, SaturatingIntTable) {
  const struct {
    float value;
    int expected;
  } cases[] = {
      {2.9f, 2},           {-2.9f, -2},         {0.0f, 0},
      {NAN, 0},            {INFINITY, INT_MAX}, {-INFINITY, INT_MIN},
      {2147483520.0f, 2147483520},              {2147483648.0f, INT_MAX},
      {-2147483648.0f, INT_MIN},                {3e9f, INT_MAX},
      {-3e9f, INT_MIN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(SaturatingInt(c.value), c.expected);
  }
}

// Compared byte for byte with "%.2f", including halfway cases such as 2.675, whose binary value
// decides the rounding, and -0.0, which prints "-0.00". DBL_MAX prints 309 integer digits, which
// is why the expected buffer holds 400 bytes.
TEST(NumberTextTest, FormatFixed2MatchesPrintf) {
  for (double value : {0.0, -0.0, 2.5, -2.7, 0.125, -0.125, 0.375, 2.675, 1.005, 99.995,
                       1e20, -1e-9, static_cast<double>(FLT_MAX), DBL_MAX}) {
    char expected[400];
    std::snprintf(expected, sizeof expected, "%.2f", value);
    EXPECT_EQ(FormatFixed2(value), expected) << expected;
  }
}

}  // namespace
