#include "engine/platform/gles/UiRenderer.h"

#include <cstddef>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/platform/gles/Shaders.h"

namespace engine::gles {
namespace {

constexpr float c_CornerRadius = 24.0f;  // canvas units, the "rounded" sprite's corners

float PixelsPerUnit(const Graphic& graphic) {
  const Canvas* canvas = Canvas::RootOf(graphic.GetGameObject());
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// The rectangle a sprite of w × h keeps its proportions in, centred.
Rect FitAspect(const Rect& rect, int w, int h) {
  const float want = static_cast<float>(w) / static_cast<float>(h);
  const float have = rect.Width() / std::max(rect.Height(), 1e-6f);
  Vector2 size = rect.Size();
  if (have > want)
    size.x = size.y * want;
  else
    size.y = size.x / want;
  const Vector2 c = rect.Center();
  return {c - size * 0.5f, c + size * 0.5f};
}

}  // namespace

UiRenderer::~UiRenderer() {
  for (auto& [name, font] : m_Fonts)
    if (font && font->texture) glDeleteTextures(1, &font->texture);
  if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
  if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}

bool UiRenderer::Init(std::string& error) {
  if (!m_Program.Build(shaders::c_UiVertex, shaders::c_UiFragment, error)) return false;
  const ShaderProgram& p = m_Program;
  m_U = {p.Uniform("u_Screen"), p.Uniform("u_Mode"),   p.Uniform("u_Color"), p.Uniform("u_Texture"),
         p.Uniform("u_Size"),   p.Uniform("u_Corner"), p.Uniform("u_Fill")};
  glGenVertexArrays(1, &m_Vao);
  glBindVertexArray(m_Vao);
  glGenBuffers(1, &m_Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  for (GLuint i = 0; i < 3; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribPointer(i, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(i * sizeof(Vector2)));
  }
  glBindVertexArray(0);
  m_Vertices.reserve(6 * 256);
  return true;
}

void UiRenderer::Render(World& world, Assets* assets, int width, int height) {
  m_DrawCalls = 0;
  UISystem::DrawList(world, m_Items);
  if (m_Items.empty()) return;
  m_Program.Use();
  glUniform2f(m_U.screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(m_U.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  for (const UIDrawItem& item : m_Items) {
    if (item.color.a <= 0.0f) continue;
    SetClip(item.clipRect, width, height);
    if (const auto* image = item.graphic->As<Image>())
      DrawImage(*image, item, assets);
    else if (const auto* text = item.graphic->As<Text>())
      DrawText(*text, item, assets);
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void UiRenderer::SetClip(const Rect& clipIn, int width, int height) {
  const Rect screen{{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}};
  const Rect clip = clipIn.Intersect(screen);
  if (clip == screen) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  const int x = static_cast<int>(std::floor(clip.min.x)), y = static_cast<int>(std::floor(clip.min.y));
  glScissor(x, y, std::max(0, static_cast<int>(std::ceil(clip.max.x)) - x),
            std::max(0, static_cast<int>(std::ceil(clip.max.y)) - y));
}

void UiRenderer::DrawImage(const Image& image, const UIDrawItem& item, Assets* assets) {
  const Sprite& sprite = m_Textures.Get(image.Sprite(), assets);
  Rect rect = item.screenRect;
  if (image.PreserveAspect() && sprite.shape == Sprite::Shape::TEXTURE)
    rect = FitAspect(rect, sprite.width, sprite.height);
  glBindTexture(GL_TEXTURE_2D, sprite.texture);
  glUniform1i(m_U.mode, static_cast<int>(sprite.shape));
  glUniform4f(m_U.color, item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform2f(m_U.size, rect.Width(), rect.Height());
  const float corner = std::min(c_CornerRadius * PixelsPerUnit(image), 0.5f * std::min(rect.Width(), rect.Height()));
  glUniform1f(m_U.corner, corner);
  glUniform4f(m_U.fill, static_cast<float>(image.GetFillMethod()), static_cast<float>(image.FillOrigin()),
              image.FillAmount(), image.FillClockwise() ? 1.0f : 0.0f);
  // Layout ignores rotation; only the drawing of an image follows the twist of
  // its rotation about z (spinning decorations). Turns about x or y, as a
  // card flipping in the world, leave the picture as it is.
  const Quaternion rotation = image.GetTransform().Rotation();
  const float twist = 2.0f * std::atan2(rotation.z, rotation.w);
  PushQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {std::cos(twist), std::sin(twist)});
  Flush();
}

void UiRenderer::DrawText(const Text& text, const UIDrawItem& item, Assets* assets) {
  if (text.GetText().empty()) return;
  (void)assets;
  FontTexture* font = FontFor(text);
  if (!font) return;
  const float unit = PixelsPerUnit(text);
  const Rect& rect = item.screenRect;
  const int size = text.BestFit()
                       ? font->layout->BestFitSize(text.GetText(), text.MinSize(), text.MaxSize(), unit, rect)
                       : text.FontSize();
  font->layout->Layout(text.GetText(), static_cast<float>(size) * unit, rect, text.GetHorizontalAlign(),
                       text.GetVerticalAlign());
  glBindTexture(GL_TEXTURE_2D, font->texture);
  glUniform1i(m_U.mode, 3);
  glUniform4f(m_U.color, item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform4f(m_U.fill, 0.0f, 0.0f, 1.0f, 0.0f);
  // The atlas's rows run top down: a glyph's top edge takes its first row.
  const float scale = font->layout->Scale();
  for (const PlacedGlyph& placed : font->layout->Glyphs()) {
    const GlyphInfo* g = font->atlas.Find(placed.codepoint);
    if (!g || g->max.x <= g->min.x) continue;
    const Rect quad{placed.pen + g->min * scale, placed.pen + g->max * scale};
    PushQuad(quad, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y});
  }
  Flush();
}

void UiRenderer::PushQuad(const Rect& screen, Vector2 uvMin, Vector2 uvMax, Vector2 turn) {
  Vertex a{screen.min, uvMin, {0, 0}};
  Vertex b{{screen.max.x, screen.min.y}, {uvMax.x, uvMin.y}, {1, 0}};
  Vertex c{screen.max, uvMax, {1, 1}};
  Vertex d{{screen.min.x, screen.max.y}, {uvMin.x, uvMax.y}, {0, 1}};
  if (turn.y != 0.0f || turn.x < 0.0f) {
    const Vector2 centre = screen.Center();
    for (Vertex* v : {&a, &b, &c, &d}) {
      const Vector2 offset = v->position - centre;
      v->position = centre + Vector2(offset.x * turn.x - offset.y * turn.y, offset.x * turn.y + offset.y * turn.x);
    }
  }
  m_Vertices.insert(m_Vertices.end(), {a, b, c, a, c, d});
}

void UiRenderer::Flush() {
  if (m_Vertices.empty()) return;
  StreamTriangles(m_BufferBytes, m_Vertices.data(), static_cast<GLsizeiptr>(m_Vertices.size() * sizeof(Vertex)),
                  static_cast<GLsizei>(m_Vertices.size()));
  m_Vertices.clear();
  ++m_DrawCalls;
}

UiRenderer::FontTexture* UiRenderer::FontFor(const Text& text) {
  const Font& face = Font::For(text.Font(), text.Bold());
  auto it = m_Fonts.find(&face);
  if (it == m_Fonts.end()) {
    auto font = std::make_unique<FontTexture>();
    std::string error;
    if (font->atlas.Build(face, error)) {
      font->texture = TextureCache::UploadAlpha(font->atlas.Pixels().data(), font->atlas.Width(), font->atlas.Height());
      font->layout = std::make_unique<TextLayout>(face);
    } else {
      Log::Warning("renderer: " + error + "; texts are not drawn");
      font.reset();
    }
    it = m_Fonts.emplace(&face, std::move(font)).first;
  }
  return it->second.get();
}

}  // namespace engine::gles
