// Numbers in script arguments and data files are read as decimal prefixes:
// leading blanks skipped, an optional sign, the longest valid decimal number,
// the rest ignored. The readers never throw, never depend on the locale and
// saturate instead of overflowing. Text without a number reads 0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

float ReadFloatPrefix(std::string_view text);
int ReadIntPrefix(std::string_view text);

// The prefix as the C library's float conversion reads it, for fields where
// a number that is no finite float must be seen rather than saturated: the
// words "inf", "infinity" and "nan" (any case) and a number beyond float's
// range read as what they stand for. Finite numbers read as above.
float ReadFloatConversion(std::string_view text);

// Whether the text starts (after blanks and a sign) with a number the
// readers above take: for commands that skip a line whose number is missing
// rather than read it as 0.
bool StartsWithFloat(std::string_view text);
bool StartsWithInt(std::string_view text);

// The same prefix where a bad number must not pass as another: nothing when
// no digit follows the blanks and sign, or when the number lies beyond int's
// range.
std::optional<int> ReadCheckedIntPrefix(std::string_view text);

// Truncated toward zero; NaN gives 0 and values beyond int's range stop at
// its ends.
int SaturatingInt(float value);

// "%.2f", with a '.' whatever the locale.
std::string FormatFixed2(double value);

// a + b, stopping at int's ends instead of overflowing.
int SaturatingAdd(int a, int b);
