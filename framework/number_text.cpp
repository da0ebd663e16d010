/*
 * Reads numbers from script text with every overflow settled. FindNumber skips blanks and a sign
 * and says whether a number starts; ReadDecimal parses the rest as a float and, past float's
 * range, chooses between too large and too small by decimal magnitude. The int readers add up
 * digits in a long long and clamp or refuse. SaturatingInt and SaturatingAdd clamp to int instead
 * of overflowing.
 */
#include "framework/number_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <limits>

namespace {

bool IsBlank(char c) {
  // The six characters isspace takes in the C locale.
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where the number starts: blanks skipped, the sign noted.
struct NumberStart {
  size_t position = 0;
  bool negative = false;
  bool valid = false;
};

NumberStart FindNumber(std::string_view text) {
  NumberStart start;
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    start.negative = text[i] == '-';
    ++i;
  }
  start.position = i;
  // A decimal number starts with a digit, or with a point and a digit.
  if (i < text.size() && IsDigit(text[i])) {
    start.valid = true;
  } else if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
    start.valid = true;
  }
  return start;
}

// For a number too far out of range to parse: whether it is too large (as
// opposed to too close to zero). Its decimal magnitude decides.
bool IsBeyondLargest(const char* first, const char* last) {
  int magnitude = 0;
  bool seenNonZero = false;
  bool afterPoint = false;
  const char* p = first;
  for (; p < last && (IsDigit(*p) || (*p == '.' && !afterPoint)); ++p) {
    if (*p == '.') {
      afterPoint = true;
    } else if (!afterPoint) {
      if (seenNonZero || *p != '0') ++magnitude;
      seenNonZero = seenNonZero || *p != '0';
    } else if (!seenNonZero) {
      if (*p != '0') seenNonZero = true; else --magnitude;
    }
  }
  long long exponent = 0;
  bool negativeExponent = false;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    if (p < last && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
    // Capped so a long exponent cannot overflow; the cap is still far past any float.
    for (; p < last && IsDigit(*p); ++p) exponent = std::min(exponent * 10 + (*p - '0'), 100000LL);
  }
  // Digits before the point count up, zeros after it count down, and the exponent adds: "120e40"
  // gives 3 + 40 = 43, too large; "0.002e-50" gives -2 - 50 = -52, too small.
  return magnitude + (negativeExponent ? -exponent : exponent) > 0;
}

// The decimal number at `start`; one beyond float's range reads `beyond`
// with its sign.
float ReadDecimal(std::string_view text, const NumberStart& start, float beyond) {
  const char* first = text.data() + start.position;
  const char* last = text.data() + text.size();
  // Parsed as a float directly, so the rounding is a float reader's.
  float value = 0.0f;
  // The sign is already consumed, as from_chars takes no '+'; on an out-of-range result end still
  // marks the matched text.
  auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value = IsBeyondLargest(first, end) ? beyond : 0.0f;
  }
  return start.negative ? -value : value;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if ((text[i] | 0x20) != word[i]) return false;
  }
  return true;
}

}  // namespace

float ReadFloatPrefix(std::string_view text) {
  const NumberStart start = FindNumber(text);
  if (!start.valid) return 0.0f;
  // The prefix reader turns too large into float's largest value, the conversion reader below into
  // infinity; both read 0 for too small.
  return ReadDecimal(text, start, std::numeric_limits<float>::max());
}

float ReadFloatConversion(std::string_view text) {
  const NumberStart start = FindNumber(text);
  if (start.valid) return ReadDecimal(text, start, std::numeric_limits<float>::infinity());
  const std::string_view word = text.substr(start.position);
  // Words match in any case, as | 0x20 lowers a letter; "-nan" reads NaN, "Infinity" reads
  // infinity with its sign kept.
  if (StartsWithWord(word, "nan")) return std::numeric_limits<float>::quiet_NaN();
  if (!StartsWithWord(word, "inf")) return 0.0f;
  const float infinity = std::numeric_limits<float>::infinity();
  return start.negative ? -infinity : infinity;
}

int ReadIntPrefix(std::string_view text) {
  NumberStart start = FindNumber(text);
  // A digit must follow the sign here: ".5" reads 0 though StartsWithFloat is true for it.
  if (start.position >= text.size() || !IsDigit(text[start.position])) return 0;
  long long value = 0;
  for (size_t i = start.position; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 + (text[i] - '0');
    // Held at INT_MAX + 1 so "-2147483648" still gives INT_MIN after the sign, and endless digits
    // cannot overflow.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (start.negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

bool StartsWithFloat(std::string_view text) { return FindNumber(text).valid; }

bool StartsWithInt(std::string_view text) {
  const NumberStart start = FindNumber(text);
  return start.position < text.size() && IsDigit(text[start.position]);
}

std::optional<int> ReadCheckedIntPrefix(std::string_view text) {
  NumberStart start = FindNumber(text);
  if (start.position >= text.size() || !IsDigit(text[start.position])) return std::nullopt;
  // 2147483648 is allowed only with a minus: "-2147483648" reads INT_MIN, "2147483648" reads
  // nothing.
  const long long limit = start.negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  long long magnitude = 0;
  for (size_t i = start.position; i < text.size() && IsDigit(text[i]); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int>(start.negative ? -magnitude : magnitude);
}

int SaturatingInt(float value) {
  // Only NaN compares unequal to itself.
  if (value != value) return 0;
  // 2147483648.0f is 2^31 exactly; INT_MAX has no float of its own, as it rounds to 2^31.
  if (value >= 2147483648.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

std::string FormatFixed2(double value) {
  char buffer[400];  // room for the largest double in fixed notation
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  (void)error;
  return std::string(buffer, end);
}

int SaturatingAdd(int a, int b) {
  // The sum of two ints always fits a long long.
  const long long sum = static_cast<long long>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}
