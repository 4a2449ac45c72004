#include "engine/FloatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fast_float/fast_float.h>

namespace engine {

namespace {

float ReadBack(const char* text, float) { return std::strtof(text, nullptr); }
double ReadBack(const char* text, double) { return std::strtod(text, nullptr); }

// Nine significant digits always read back as the same float, seventeen as
// the same double; the search stops at the first precision that does. Like
// std::to_chars, the shorter of the plain and the scientific notation is
// written ("600", "0.001", "1e+20"), the plain one on a tie.
template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, int maxDigits) {
  char text[48];
  if (std::isnan(value)) {
    std::snprintf(text, sizeof(text), "%s", std::signbit(value) ? "-nan" : "nan");
  } else if (std::isinf(value)) {
    std::snprintf(text, sizeof(text), "%s", value < 0 ? "-inf" : "inf");
  } else {
    int digits = 1;
    for (; digits < maxDigits; ++digits) {
      std::snprintf(text, sizeof(text), "%.*e", digits - 1, static_cast<double>(value));
      if (ReadBack(text, value) == value) break;
    }
    std::snprintf(text, sizeof(text), "%.*e", digits - 1, static_cast<double>(value));
    const char* mark = std::strchr(text, 'e');
    const int exponent = mark ? std::atoi(mark + 1) : 0;
    const int decimals = std::max(0, digits - 1 - exponent);
    // Plain notation is at most as long as scientific only for exponents near 0.
    if (exponent < 24 && decimals < 24) {
      char plain[48];
      if (decimals > 0) {
        std::snprintf(plain, sizeof(plain), "%.*f", decimals, static_cast<double>(value));
      } else {
        // A whole number: its shortest digits, then zeros (not the binary
        // value's exact tail, which "%f" would write).
        std::size_t at = 0;
        for (const char* c = text; c != mark; ++c)
          if (*c != '.') plain[at++] = *c;
        for (int zeros = exponent - (digits - 1); zeros > 0; --zeros) plain[at++] = '0';
        plain[at] = '\0';
      }
      if (std::strlen(plain) <= std::strlen(text)) std::memcpy(text, plain, std::strlen(plain) + 1);
    }
  }
  const std::size_t length = std::strlen(text);
  if (last < first || static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
  // to_chars writes no terminator: the caller has the end pointer.
  std::memcpy(first, text, length);  // NOLINT(bugprone-not-null-terminated-result)
  return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result FloatToChars(char* first, char* last, float value) { return Shortest(first, last, value, 9); }
std::to_chars_result FloatToChars(char* first, char* last, double value) { return Shortest(first, last, value, 17); }

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  // std::from_chars does not skip spaces; fast_float of some versions does.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')
    return {first, std::errc::invalid_argument};
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
  return {result.ptr, result.ec};
}

}  // namespace engine
