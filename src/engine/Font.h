#pragma once
// Font: a TrueType face's metrics, read from the font file with stb_truetype,
// so text is measured the same with and without a window (the renderer draws
// its glyphs from the same face).
//
//   For(name, bold)   the face a label uses: its named .ttf asset, else the
//                     system's (see FindSystemFont); loaded once and kept.
//                     Never null: with no font file at all, a stand-in with
//                     plain proportional metrics measures instead
//   Advance(cp)       pen advance of a codepoint at c_BaseSize pixels; what
//                     the face lacks (and anything outside printable ASCII
//                     and Latin-1) measures as '?'
// Covers the same codepoints the renderer's atlas holds. Metrics are pixels at
// c_BaseSize, y up from the baseline.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct stbtt_fontinfo;

namespace engine {

class Font {
public:
  static constexpr float c_BaseSize = 48.0f;
  static constexpr std::uint32_t c_GlyphCount = 256;

  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  static std::optional<std::filesystem::path> FindSystemFont(bool bold);
  // A named .ttf asset (resolved in the current assets) or "" for the system face.
  static const Font& For(std::string_view name, bool bold);

  bool Load(std::vector<unsigned char> ttf, std::string& error);
  // Plain metrics for when no font file is there: every glyph 0.6 em wide.
  void LoadStandIn();
  bool IsStandIn() const { return m_StandIn; }

  // The codepoint the face draws for cp: cp itself, or '?'.
  std::uint32_t Resolve(std::uint32_t cp) const;
  bool Has(std::uint32_t cp) const { return cp < c_GlyphCount && m_Present[cp]; }
  float Advance(std::uint32_t cp) const { return m_Advance[Resolve(cp)]; }
  float Kerning(std::uint32_t left, std::uint32_t right) const;
  float Ascent() const { return m_Ascent; }
  float Descent() const { return m_Descent; }  // negative: below the baseline
  float LineHeight() const { return m_Ascent - m_Descent + m_LineGap; }

  // For a renderer that rasterises the glyphs; null for the stand-in.
  const stbtt_fontinfo* Info() const;
  float Scale() const { return m_Scale; }  // font units to pixels at c_BaseSize

private:
  struct Impl;
  std::vector<unsigned char> m_Ttf;
  std::unique_ptr<Impl> m_Impl;
  std::vector<float> m_Advance;
  std::vector<bool> m_Present;
  float m_Scale = 1.0f;
  float m_Ascent = 0.0f;
  float m_Descent = 0.0f;
  float m_LineGap = 0.0f;
  bool m_StandIn = false;
};

}  // namespace engine
