#include "engine/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fast_float/fast_float.h>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value) {
  // Nine significant digits always read back as the same float; the search
  // stops at the first precision that does.
  char text[32];
  if (std::isnan(value)) std::snprintf(text, sizeof(text), "%s", std::signbit(value) ? "-nan" : "nan");
  else if (std::isinf(value)) std::snprintf(text, sizeof(text), "%s", value < 0.0f ? "-inf" : "inf");
  else
    for (int digits = 1; digits <= 9; ++digits) {
      std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(value));
      if (std::strtof(text, nullptr) == value) break;
    }
  const std::size_t length = std::strlen(text);
  if (last < first || static_cast<std::size_t>(last - first) < length) return {last, std::errc::value_too_large};
  std::memcpy(first, text, length);
  return {first + length, std::errc()};
}

std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
  // std::from_chars does not skip spaces; fast_float of some versions does.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '\r')
    return {first, std::errc::invalid_argument};
  const fast_float::from_chars_result result = fast_float::from_chars(first, last, value);
  return {result.ptr, result.ec};
}

}  // namespace engine
