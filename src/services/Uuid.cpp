/*
 * Makes random version-4 identifiers and checks the shape of identifier text.
 */
#include "services/Uuid.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <random>

namespace straddle {

// Seeded once from the system's entropy source; identifiers only need to be
// unique, not secret.
std::string NewUuid() {
  static std::mt19937_64 s_Generator{std::random_device{}()};
  std::array<std::uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 8) {
    std::uint64_t word = s_Generator();
    // Takes the word apart lowest byte first, so one 64-bit draw fills eight bytes.
    for (size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  static constexpr char c_Hex[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Counts bytes, not characters: dashes before bytes 4, 6, 8 and 10 land at text positions 8,
    // 13, 18 and 23, which IsCanonicalUuid expects.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(c_Hex[bytes[i] >> 4]);
    out.push_back(c_Hex[bytes[i] & 0x0F]);
  }
  return out;
}

bool IsCanonicalUuid(const std::string& text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    // Fails both on a missing dash and on a misplaced one. Upper-case digits pass, and version and
    // variant are not checked.
    if (dash != (text[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

}  // namespace straddle
