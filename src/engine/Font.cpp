#include "engine/Font.h"

// The one translation unit that compiles stb_truetype (the renderer's atlas
// uses it from here).
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {
namespace {

// The gap 127 to 159 holds control codes, which have no glyph to draw.
bool Covered(std::uint32_t codepoint) {
  return (codepoint >= 32 && codepoint < 127) || (codepoint >= 160 && codepoint < Font::c_GlyphCount);
}

// A file that cannot be opened gives an empty buffer, which Load rejects, so unreadable and
// malformed files both end as a logged error and null.
std::unique_ptr<Font> LoadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = std::make_unique<Font>();
  std::string error;
  if (!font->Load(std::move(bytes), error)) {
    Log::Error(file.string() + ": " + error);
    return nullptr;
  }
  return font;
}

}  // namespace

struct Font::Impl {
  stbtt_fontinfo info{};
};

// Both tables hold c_GlyphCount entries from the start, so lookups below that bound stay in range
// even before a load.
Font::Font() : m_Impl(std::make_unique<Impl>()), m_Advance(c_GlyphCount, 0.0f), m_Present(c_GlyphCount, false) {}
Font::~Font() = default;

std::optional<std::filesystem::path> Font::FindSystemFont(bool bold) {
  static const char* const c_Bold[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
      "/Library/Fonts/Arial Bold.ttf",
      "C:/Windows/Fonts/arialbd.ttf",
  };
  static const char* const c_Regular[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
      "/Library/Fonts/Arial.ttf",
      "C:/Windows/Fonts/arial.ttf",
  };
  // The error_code overload keeps a missing or inaccessible path from throwing; it simply counts
  // as no match.
  std::error_code error;
  for (const char* path : bold ? c_Bold : c_Regular)
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  // A regular face stands in for a missing bold one, and the other way round.
  for (const char* path : bold ? c_Regular : c_Bold)
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::path(path);
  return std::nullopt;
}

const Font& Font::For(std::string_view name, bool bold) {
  // Keyed by what was asked: "*bold", "*regular" or the asset path. Faces live
  // as long as the program, as the renderer's atlases built from them do.
  static std::map<std::string, std::unique_ptr<Font>, std::less<>> s_Fonts;
  static bool s_NoFontLogged = false;
  if (!name.empty()) {
    auto it = s_Fonts.find(name);
    if (it == s_Fonts.end()) {
      std::optional<std::filesystem::path> file =
          Assets::HasCurrent() ? Assets::Current().Resolve(name, ".ttf") : std::nullopt;
      std::error_code error;
      std::unique_ptr<Font> font = file && std::filesystem::is_regular_file(*file, error) ? LoadFile(*file) : nullptr;
      if (!font) Log::Warning("font '" + std::string(name) + "' not found; using the system font");
      // A failed name is stored as null, so the disk search and the warning happen once per name;
      // later calls fall straight through to the system face.
      it = s_Fonts.emplace(std::string(name), std::move(font)).first;
    }
    if (it->second) return *it->second;
  }
  const std::string_view key = bold ? "*bold" : "*regular";
  auto it = s_Fonts.find(key);
  if (it == s_Fonts.end()) {
    std::optional<std::filesystem::path> file = FindSystemFont(bold);
    std::unique_ptr<Font> font = file ? LoadFile(*file) : nullptr;
    if (!font) {
      if (!s_NoFontLogged)
        Log::Warning("no TrueType font found (install fonts-dejavu-core); texts measure with plain metrics");
      s_NoFontLogged = true;
      font = std::make_unique<Font>();
      font->LoadStandIn();
    }
    it = s_Fonts.emplace(std::string(key), std::move(font)).first;
  }
  return *it->second;
}

bool Font::Load(std::vector<unsigned char> ttf, std::string& error) {
  // stb_truetype keeps a pointer into these bytes instead of copying them, so m_Ttf must stay
  // unchanged for as long as info is used.
  m_Ttf = std::move(ttf);
  stbtt_fontinfo& info = m_Impl->info;
  const int offset = m_Ttf.empty() ? -1 : stbtt_GetFontOffsetForIndex(m_Ttf.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info, m_Ttf.data(), offset)) {
    error = "not a TrueType font";
    return false;
  }
  m_StandIn = false;
  // The scale makes ascent minus descent equal c_BaseSize. With ascent 1900 and descent -500 font
  // units it is 48 / 2400 = 0.02, giving 38 and -10 pixels.
  m_Scale = stbtt_ScaleForPixelHeight(&info, c_BaseSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  m_Ascent = static_cast<float>(ascent) * m_Scale;
  m_Descent = static_cast<float>(descent) * m_Scale;
  m_LineGap = static_cast<float>(gap) * m_Scale;
  for (std::uint32_t cp = 0; cp < c_GlyphCount; ++cp) {
    // Glyph index 0 is the font's missing-glyph slot, so it counts as absent.
    m_Present[cp] = Covered(cp) && stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0;
    m_Advance[cp] = 0.0f;
    if (!m_Present[cp]) continue;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(cp), &advance, &bearing);
    m_Advance[cp] = static_cast<float>(advance) * m_Scale;
  }
  return true;
}

void Font::LoadStandIn() {
  m_Ttf.clear();
  m_StandIn = true;
  m_Scale = 1.0f;
  // Ascent 36.48 and descent -11.52 add up to a line height of exactly 48 pixels; each covered
  // glyph advances 28.8.
  m_Ascent = 0.76f * c_BaseSize;
  m_Descent = -0.24f * c_BaseSize;
  m_LineGap = 0.0f;
  for (std::uint32_t cp = 0; cp < c_GlyphCount; ++cp) {
    m_Present[cp] = Covered(cp);
    m_Advance[cp] = m_Present[cp] ? 0.6f * c_BaseSize : 0.0f;
  }
}

// The result is always below c_GlyphCount, which lets Advance index its table without a check of
// its own.
std::uint32_t Font::Resolve(std::uint32_t cp) const {
  if (Has(cp)) return cp;
  return m_Present['?'] ? '?' : ' ';
}

float Font::Kerning(std::uint32_t left, std::uint32_t right) const {
  if (m_StandIn) return 0.0f;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(left), static_cast<int>(right))) *
         m_Scale;
}

const stbtt_fontinfo* Font::Info() const { return m_StandIn ? nullptr : &m_Impl->info; }

}  // namespace engine
