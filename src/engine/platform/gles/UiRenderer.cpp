/*
 * Draws a frame's widgets one at a time: Render fetches the sorted items, sets the shared GL state
 * once, then clips and draws each item. DrawImage and DrawText set uniforms and texture, queue
 * quads with PushQuad and end with Flush, so nothing queued outlives the state it was meant for.
 * Sprites and fonts load on first use and stay cached. Init must succeed before Render, and the GL
 * context must be current for both and for destruction.
 */
#include "engine/platform/gles/UiRenderer.h"

#include <cstddef>
#include <fstream>
#include <iterator>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/platform/gles/Shaders.h"

namespace engine::gles {
namespace {

constexpr float c_CornerRadius = 24.0f;  // canvas units, the "rounded" sprite's corners

float PixelsPerUnit(const Graphic& _Graphic) {
  const Canvas* canvas = Canvas::RootOf(_Graphic.GetGameObject());
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// The rectangle a sprite of _W × _H keeps its proportions in, centred.
Rect FitAspect(const Rect& _Rect, int _W, int _H) {
  // A square sprite in a 200 by 100 rectangle has want 1 and have 2, so the width shrinks to 100
  // and the height stays.
  const float want = static_cast<float>(_W) / static_cast<float>(_H);
  const float have = _Rect.Width() / std::max(_Rect.Height(), 1e-6f);
  Vector2 size = _Rect.Size();
  if (have > want) size.x = size.y * want;
  else size.y = size.x / want;
  const Vector2 c = _Rect.Center();
  return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

UiRenderer::~UiRenderer() {
  for (auto& [name, font] : m_Fonts)
    if (font && font->texture) glDeleteTextures(1, &font->texture);
  if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
  if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}

bool UiRenderer::Init(std::string& _Error) {
  if (!m_Program.Build(shaders::c_UiVertex, shaders::c_UiFragment, _Error)) return false;
  const ShaderProgram& p = m_Program;
  // Filled by position, so the order here must match the fields of Uniforms.
  m_U = {p.Uniform("u_Screen"), p.Uniform("u_Mode"), p.Uniform("u_Color"), p.Uniform("u_Texture"),
         p.Uniform("u_Size"),   p.Uniform("u_Corner"), p.Uniform("u_Fill")};
  glGenVertexArrays(1, &m_Vao);
  glBindVertexArray(m_Vao);
  glGenBuffers(1, &m_Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // Attributes 0, 1 and 2 are position, uv and local, read as consecutive Vector2 fields of
  // Vertex. The pointers record the buffer bound at this moment, which is why it is bound first.
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * sizeof(Vector2)));
  }
  glBindVertexArray(0);
  m_Vertices.reserve(6 * 256);
  return true;
}

// Depth test and culling are left off on return, so a later 3D pass has to enable what it needs.
// With no items, GL state stays untouched.
void UiRenderer::Render(World& _World, Assets* _Assets, int _Width, int _Height) {
  m_DrawCalls = 0;
  UISystem::DrawList(_World, m_Items);
  if (m_Items.empty()) return;
  m_Program.Use();
  glUniform2f(m_U.screen, static_cast<float>(_Width), static_cast<float>(_Height));
  glUniform1i(m_U.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5 +
  // 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  for (const UIDrawItem& item : m_Items) {
    if (item.color.a <= 0.0f) continue;
    SetClip(item.clipRect, _Width, _Height);
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) DrawImage(*image, item, _Assets);
    else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) DrawText(*text, item, _Assets);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// The scissor setting persists between draws, so it is set or switched off for each item drawn.
void UiRenderer::SetClip(const Rect& _Clip, int _Width, int _Height) {
  const Rect screen{{0.0f, 0.0f}, {static_cast<float>(_Width), static_cast<float>(_Height)}};
  const Rect clip = _Clip.Intersect(screen);
  if (clip == screen) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  // Rounds outwards to keep partly covered pixels: 10.3 to 20.6 becomes x = 10 and width 11. An
  // empty intersection is held at zero size, as glScissor rejects negative ones.
  const int x = static_cast<int>(std::floor(clip.min.x)), y = static_cast<int>(std::floor(clip.min.y));
  glScissor(x, y, std::max(0, static_cast<int>(std::ceil(clip.max.x)) - x), std::max(0, static_cast<int>(std::ceil(clip.max.y)) - y));
}

void UiRenderer::DrawImage(const Image& _Image, const UIDrawItem& _Item, Assets* _Assets) {
  const Sprite& sprite = m_Textures.Get(_Image.Sprite(), _Assets);
  Rect rect = _Item.screenRect;
  // Circle and rounded fill the whole rectangle, having no picture to keep in proportion. "white"
  // counts as a 1 by 1 texture and becomes a square.
  if (_Image.PreserveAspect() && sprite.shape == Sprite::Shape::TEXTURE) rect = FitAspect(rect, sprite.width, sprite.height);
  glBindTexture(GL_TEXTURE_2D, sprite.texture);
  glUniform1i(m_U.mode, static_cast<int>(sprite.shape));
  glUniform4f(m_U.color, _Item.color.r, _Item.color.g, _Item.color.b, _Item.color.a);
  glUniform2f(m_U.size, rect.Width(), rect.Height());
  // Held to half the shorter side, beyond which opposite corners would overlap: at scale 1 a 100
  // by 30 image gets 15, not 24, and looks like a pill.
  const float corner = std::min(c_CornerRadius * PixelsPerUnit(_Image), 0.5f * std::min(rect.Width(), rect.Height()));
  glUniform1f(m_U.corner, corner);
  glUniform4f(m_U.fill, static_cast<float>(_Image.GetFillMethod()), static_cast<float>(_Image.FillOrigin()),
              _Image.FillAmount(), _Image.FillClockwise() ? 1.0f : 0.0f);
  // Layout ignores rotation; only the drawing of an image follows the twist of
  // its rotation about z (spinning decorations). Turns about x or y, as a
  // card flipping in the world, leave the picture as it is.
  const Quaternion rotation = _Image.GetTransform().Rotation();
  // For a quarter turn about z, z and w are equal, atan2 gives an eighth and doubling restores the
  // quarter. A turn purely about x or y has z = 0 and yields no visible twist.
  const float twist = 2.0f * std::atan2(rotation.z, rotation.w);
  PushQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {std::cos(twist), std::sin(twist)});
  Flush();
}

void UiRenderer::DrawText(const Text& _Text, const UIDrawItem& _Item, Assets* _Assets) {
  if (_Text.GetText().empty()) return;
  Font* font = FontFor(_Text, _Assets);
  if (!font) return;
  const float unit = PixelsPerUnit(_Text);
  const Rect& rect = _Item.screenRect;
  // Both sizes are in canvas units. Best fit measures in pixels through unit, and Layout below
  // applies the same factor; it must come last, as measuring produces no quads.
  const int size = _Text.BestFit() ? font->layout->BestFitSize(_Text.GetText(), _Text.MinSize(), _Text.MaxSize(), unit, rect)
                                   : _Text.FontSize();
  font->layout->Layout(_Text.GetText(), static_cast<float>(size) * unit, rect, _Text.GetHorizontalAlign(),
                       _Text.GetVerticalAlign());
  glBindTexture(GL_TEXTURE_2D, font->texture);
  glUniform1i(m_U.mode, 3);
  glUniform4f(m_U.color, _Item.color.r, _Item.color.g, _Item.color.b, _Item.color.a);
  // Uniforms keep their values between draws, so without this reset a text would be cut by the
  // fill of the image before it.
  glUniform4f(m_U.fill, 0.0f, 0.0f, 1.0f, 0.0f);
  // The atlas's rows run top down: a glyph's top edge takes its first row.
  for (const GlyphQuad& q : font->layout->Quads()) PushQuad(q.screen, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y});
  Flush();
}

// Corners run counter-clockwise from the bottom left. Only positions turn; uv and local stay with
// their corners, so shapes and fills rotate along with the quad.
void UiRenderer::PushQuad(const Rect& _Screen, Vector2 _UvMin, Vector2 _UvMax, Vector2 _Turn) {
  Vertex a{_Screen.min, _UvMin, {0, 0}};
  Vertex b{{_Screen.max.x, _Screen.min.y}, {_UvMax.x, _UvMin.y}, {1, 0}};
  Vertex c{_Screen.max, _UvMax, {1, 1}};
  Vertex d{{_Screen.min.x, _Screen.max.y}, {_UvMin.x, _UvMax.y}, {0, 1}};
  // For a unit vector this is false only at (1, 0), no turn; the test on x catches the half turn
  // (-1, 0).
  if (_Turn.y != 0.0f || _Turn.x < 0.0f) {
    const Vector2 centre = _Screen.Center();
    for (Vertex* v : {&a, &b, &c, &d}) {
      const Vector2 offset = v->position - centre;
      v->position = centre + Vector2(offset.x * _Turn.x - offset.y * _Turn.y, offset.x * _Turn.y + offset.y * _Turn.x);
    }
  }
  m_Vertices.insert(m_Vertices.end(), {a, b, c, a, c, d});
}

// Needs the program, vertex array and buffer that Render bound. Clearing keeps the vector's
// capacity for the next item.
void UiRenderer::Flush() {
  if (m_Vertices.empty()) return;
  StreamTriangles(m_BufferBytes, m_Vertices.data(), static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)),
                  static_cast<GLsizei>(m_Vertices.size()));
  m_Vertices.clear();
  ++m_DrawCalls;
}

// A null entry marks a name that failed, so it is neither retried nor logged again and falls
// through to the system font. Bold affects only that fallback.
UiRenderer::Font* UiRenderer::FontFor(const Text& _Text, Assets* _Assets) {
  const std::string& named = _Text.Font();
  if (!named.empty()) {
    auto it = m_Fonts.find(named);
    if (it == m_Fonts.end()) {
      auto file = _Assets ? _Assets->Resolve(named, ".ttf") : std::nullopt;
      std::error_code error;
      // The error_code overload reports a failed file check as false instead of throwing.
      std::unique_ptr<Font> font = file && std::filesystem::is_regular_file(*file, error) ? LoadFont(*file) : nullptr;
      if (!font) Log::Warning("renderer: font '" + named + "' not found; using the system font");
      it = m_Fonts.emplace(named, std::move(font)).first;
    }
    if (it->second) return it->second.get();
  }
  return SystemFont(_Text.Bold());
}

// Each weight is searched for once and may be cached as null; the flag keeps regular and bold from
// both logging the same absence.
UiRenderer::Font* UiRenderer::SystemFont(bool _Bold) {
  const std::string_view key = _Bold ? "*bold" : "*regular";
  auto it = m_Fonts.find(key);
  if (it == m_Fonts.end()) {
    auto file = FontAtlas::FindSystemFont(_Bold);
    std::unique_ptr<Font> font = file ? LoadFont(*file) : nullptr;
    if (!font && !m_NoFontLogged) {
      m_NoFontLogged = true;
      Log::Warning("renderer: no TrueType font found (install fonts-dejavu-core); texts are not drawn");
    }
    it = m_Fonts.emplace(std::string(key), std::move(font)).first;
  }
  return it->second.get();
}

std::unique_ptr<UiRenderer::Font> UiRenderer::LoadFont(const std::filesystem::path& _File) {
  std::ifstream in(_File, std::ios::binary);
  // The extra parentheses stop this from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = std::make_unique<Font>();
  std::string error;
  if (!font->atlas.Build(std::move(bytes), error)) {
    Log::Error(_File.string() + ": " + error);
    return nullptr;
  }
  font->texture = TextureCache::UploadAlpha(font->atlas.Pixels().data(), font->atlas.Width(), font->atlas.Height());
  // The layout keeps a pointer to the atlas, so the Font must not move in memory; it stays on the
  // heap and only its owning pointer is passed on.
  font->layout = std::make_unique<TextLayout>(font->atlas);
  return font;
}

}  // namespace engine::gles
