#pragma once
// FloatText: a float to text and back, written once for every build. Some
// standard libraries (the web toolchain's) have no floating-point
// std::to_chars / std::from_chars; these two calls behave the same on all.
//
//   FloatToChars    the fewest significant digits that read back as exactly
//                   value, a float or a double ("0.1", "4e-05", "-inf",
//                   "nan"); the notation may differ from std::to_chars, the
//                   digits do not
//   FloatFromChars  std::from_chars for a float (no leading spaces or '+')

#include <charconv>

namespace engine {

std::to_chars_result FloatToChars(char* first, char* last, float value);
std::to_chars_result FloatToChars(char* first, char* last, double value);
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value);

}  // namespace engine
