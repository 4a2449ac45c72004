/*
 * Reads the options of the page from a query string. Parse cuts the query into pairs at '&',
 * splits a pair at its first '=', decodes both halves and hands the value to a checker for its
 * kind. A checker that refuses leaves the field untouched and adds a line to problems, so the
 * caller gets usable options for any input.
 */
#include "PageOptions.h"

#include <charconv>

namespace straddle {
namespace {

// Gives 0 to 15, or -1 for a character that is not a hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form encoding: '+' is a space, %XX a byte; a broken escape stays as it is.
std::string Decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      // An escape needs two digits after the '%': "%41" gives 4 * 16 + 1 = 65, 'A', while a "%4"
      // at the end is copied as it is.
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<int> Number(const std::string& text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [next, error] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12x" stops before the end, and an empty or overflowing
  // text sets the error.
  if (error != std::errc() || next != end || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<bool> Flag(const std::string& text) {
  // An empty value counts as true, so a bare "autoplay" switches it on.
  if (text == "1" || text == "true" || text.empty()) return true;
  if (text == "0" || text == "false") return false;
  return std::nullopt;
}

bool IsStoreName(const std::string& text) {
  if (text.empty() || text.size() > PageOptions::c_MaxStoreName) return false;
  for (char c : text) {
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

}  // namespace

PageOptions PageOptions::Parse(std::string_view query) {
  PageOptions options;
  if (!query.empty() && query.front() == '?') query.remove_prefix(1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    // Splitting comes before decoding, so an encoded '&' or '=' stays part of the value.
    const std::size_t eq = pair.find('=');
    const std::string name = Decode(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1));
    auto problem = [&](const char* expected) { options.problems.push_back(name + ": expected " + expected); };
    // For a repeated name the last valid value wins; an invalid one after it does not undo it.
    if (name == "level") {
      if (auto n = Number(value, 1, c_MaxLevel))
        options.level = *n;
      else
        problem("a level number from 1");
    } else if (name == "levels") {
      if (auto n = Number(value, 1, c_MaxLevels))
        options.levels = *n;
      else
        problem("a number of levels from 1");
    } else if (name == "store") {
      if (IsStoreName(value))
        options.store = value;
      else
        problem("a name of letters, digits, '-' and '_'");
    } else if (name == "autoplay" || name == "miss" || name == "dev") {
      const std::optional<bool> flag = Flag(value);
      if (!flag)
        problem("1 or 0");
      else if (name == "autoplay")
        options.autoplay = *flag;
      else if (name == "miss")
        options.miss = *flag;
      else
        options.dev = *flag;
    }
    // Other parameters belong to whoever shared the address; they are left alone.
  }
  return options;
}

}  // namespace straddle
