/*
 * Checks the float and double text conversions against hand-picked cases and against the standard
 * library. The writing tests turn a value into text, read it back with strtof or strtod and
 * require the same value, then compare the number of significant digits with a reference, so there
 * the spelling may differ but the precision spent may not. Fixed seeds make the random sweeps
 * repeatable. The remaining tests pin exact spellings, error codes and how far the reader
 * advances.
 */
#include "engine/FloatText.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

using engine::FloatFromChars;
using engine::FloatToChars;

namespace {

// The buffer is uninitialised and gets no terminator here, so the string is cut at the end pointer
// the converter returns.
std::string Format(float value) {
  char text[32];
  auto [end, error] = FloatToChars(text, text + sizeof(text), value);
  EXPECT_EQ(error, std::errc());
  return std::string(text, end);
}

// Drops the exponent, sign, point and the zeros at both ends, so "3.4028235e+38" counts 8, while
// "600" and "6e+02" both count 1.
int SignificantDigits(const std::string& text) {
  std::string mantissa = text.substr(0, text.find_first_of("eE"));
  std::string digits;
  for (char c : mantissa)
    if (c >= '0' && c <= '9') digits += c;
  // For a text of zeros the search finds nothing and returns npos, which erases everything; the
  // next line then counts zero as one digit.
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.empty()) return 1;
  digits.erase(digits.find_last_not_of('0') + 1);
  return static_cast<int>(digits.size());
}

}  // namespace

TEST(FloatTextTest, WritesTheShortestDigitsThatReadBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {{0.0f, "0"},   {1.0f, "1"},       {-2.5f, "-2.5"},
                        {0.1f, "0.1"}, {4e-05f, "4e-05"}, {3.4028235e38f, "3.4028235e+38"},
                        {0.3f, "0.3"}};
  for (const Case& c : cases) {
    const std::string text = Format(c.value);
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), c.value) << text;
    // Only the digit count of the expected text matters here: "0.00004" would pass for "4e-05".
    EXPECT_EQ(SignificantDigits(text), SignificantDigits(c.text)) << text;
  }
}

TEST(FloatTextTest, AgreesWithTheStandardLibraryOnDigitsAndValue) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    const std::uint32_t pattern = bits(generator);
    float value;
    // Random bits rather than random values reach every exponent, subnormals included.
    std::memcpy(&value, &pattern, sizeof(value));
    // One pattern in 256 has all exponent bits set, which is infinity or NaN; a NaN would fail the
    // equality below even if read back correctly.
    if (!std::isfinite(value)) continue;
    char expected[64];
    // Scientific, because plain notation writes large whole numbers exactly.
    auto [end, error] = std::to_chars(expected, expected + sizeof(expected), value, std::chars_format::scientific);
    ASSERT_EQ(error, std::errc());
    const std::string text = Format(value);
    ASSERT_EQ(std::strtof(text.c_str(), nullptr), value) << text;
    ASSERT_EQ(SignificantDigits(text), SignificantDigits(std::string(expected, end))) << text;
  }
}

TEST(FloatTextTest, DoublesGetTheirOwnShortestDigits) {
  std::mt19937_64 generator(11);
  for (int i = 0; i < 20000; ++i) {
    // A double can need 17 digits where a float needs at most 9, so digits worked out at float
    // precision would fail to read back.
    const std::uint64_t pattern = generator();
    double value;
    std::memcpy(&value, &pattern, sizeof(value));
    if (!std::isfinite(value)) continue;
    char expected[64], text[64];
    auto [expectedEnd, expectedError] =
        std::to_chars(expected, expected + sizeof(expected), value, std::chars_format::scientific);
    auto [end, error] = FloatToChars(text, text + sizeof(text), value);
    ASSERT_EQ(expectedError, std::errc());
    ASSERT_EQ(error, std::errc());
    const std::string written(text, end);
    ASSERT_EQ(std::strtod(written.c_str(), nullptr), value) << written;
    ASSERT_EQ(SignificantDigits(written), SignificantDigits(std::string(expected, expectedEnd))) << written;
  }
}

TEST(FloatTextTest, WritesThePlainNotationWhenItIsNoLonger) {
  struct Case {
    double value;
    const char* text;
  };
  // Ties go to plain notation: "0.001" and "1e-03" are both five characters. One more zero tips
  // it, as "0.00001" takes seven against five for "1e-05".
  const Case cases[] = {{600.0, "600"},       {0.5, "0.5"},     {0.001, "0.001"}, {1e-05, "1e-05"},
                        {123456.0, "123456"}, {1e+20, "1e+20"}, {-2.25, "-2.25"}, {0.0, "0"}};
  for (const Case& c : cases) {
    char text[32];
    auto [end, error] = FloatToChars(text, text + sizeof(text), c.value);
    EXPECT_EQ(error, std::errc());
    EXPECT_EQ(std::string(text, end), c.text);
  }
}

TEST(FloatTextTest, NamesTheValuesThatAreNotNumbers) {
  EXPECT_EQ(Format(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(Format(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(Format(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(FloatTextTest, ReportsTooSmallABuffer) {
  char text[3];
  // "0.125" needs five characters and three are offered. The returned pointer is then the buffer's
  // end, as with std::to_chars.
  auto [end, error] = FloatToChars(text, text + sizeof(text), 0.125f);
  EXPECT_EQ(error, std::errc::value_too_large);
  EXPECT_EQ(end, text + sizeof(text));
}

TEST(FloatTextTest, ReadsLikeFromChars) {
  struct Case {
    const char* text;
    std::errc error;
    float value;
    std::size_t used;
  };
  // A leading space or plus is refused, though strtof accepts both. Text after the number is no
  // error: "-0.25 rest" stops after 5 characters.
  const Case cases[] = {
      {"1.5", std::errc(), 1.5f, 3},
      {"-0.25 rest", std::errc(), -0.25f, 5},
      {"3e2", std::errc(), 300.0f, 3},
      {"", std::errc::invalid_argument, 0.0f, 0},
      {"x1", std::errc::invalid_argument, 0.0f, 0},
      {" 1", std::errc::invalid_argument, 0.0f, 0},
      {"+1", std::errc::invalid_argument, 0.0f, 0},
  };
  for (const Case& c : cases) {
    float value = 0.0f;
    const char* end = c.text + std::strlen(c.text);
    auto [next, error] = FloatFromChars(c.text, end, value);
    EXPECT_EQ(error, c.error) << c.text;
    if (c.error == std::errc()) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(static_cast<std::size_t>(next - c.text), c.used) << c.text;
    }
  }
}
