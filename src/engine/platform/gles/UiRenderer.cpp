/*
 * Draws the UI by turning each visible widget into quads and merging widgets into as few draw
 * calls as the batcher allows. Render walks the item list in order; DrawImage and DrawText push
 * vertices through PushQuad and close the widget with EndWidget, which picks or opens a call.
 * DrawCalls then lines the vertices up call by call, uploads them once and issues the draws.
 * Widgets, batcher draws and calls refer to each other by index, so their lists must be cleared
 * and grown together. Init must have succeeded before Render.
 */
#include "engine/platform/gles/UiRenderer.h"

#include <cstddef>
#include <iterator>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/platform/gles/Shaders.h"

namespace engine::gles {
namespace {

constexpr float c_CornerRadius = 24.0f;       // canvas units, the "rounded" sprite's corners
constexpr float c_BoundsMargin = 2.0f;        // pixels around a widget's quads, against rounding
constexpr float c_LargeArea = 64.0f * 64.0f;  // pixels
// Room for a busy screen's quads and widgets, so that showing one during play does not allocate.
constexpr size_t c_RoomQuads = 1024;
constexpr size_t c_RoomWidgets = 512;

// Text sizes and corner radii are given in canvas units; this factor brings them to pixels. A
// graphic outside any canvas counts one unit as one pixel.
float PixelsPerUnit(const Graphic& graphic) {
  const Canvas* canvas = Canvas::RootOf(graphic.GetGameObject());
  return canvas ? canvas->ScaleFactor() : 1.0f;
}

// The rectangle a sprite of w × h keeps its proportions in, centred.
Rect FitAspect(const Rect& rect, int w, int h) {
  const float want = static_cast<float>(w) / static_cast<float>(h);
  // A rectangle of 200 by 100 with a square sprite has want = 1 and have = 2, so its width shrinks
  // to 100 around the same centre. The floor on the height avoids dividing by zero.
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
  // An entry is null when its atlas could not be built, hence the check on the pointer itself.
  for (auto& [name, font] : m_Fonts)
    if (font && font->texture) glDeleteTextures(1, &font->texture);
  if (m_Buffer) glDeleteBuffers(1, &m_Buffer);
  if (m_Vao) glDeleteVertexArrays(1, &m_Vao);
}

bool UiRenderer::Init(std::string& error) {
  // The index is itself the set of need bits, and DrawCalls uses a call's needs directly to find
  // its program.
  for (unsigned needs = 0; needs < c_AllNeeds; ++needs) {
    std::string fragment = shaders::c_UiFragment;
    if (needs & c_Samples) fragment = shaders::WithDefine(fragment.c_str(), "UI_SAMPLES");
    if (needs & c_Radial) fragment = shaders::WithDefine(fragment.c_str(), "UI_RADIAL");
    if (needs & c_Shapes) fragment = shaders::WithDefine(fragment.c_str(), "UI_SHAPES");
    Program& p = m_Programs[needs];
    if (!p.program.Build(shaders::c_UiVertex, fragment.c_str(), error)) return false;
    p.u = {p.program.Uniform("u_Screen"), p.program.Uniform("u_Texture")};
    // glUniform writes to the program in use, so it has to be bound first. A variant that doesn't
    // sample may have lost u_Texture; the write to -1 is then ignored.
    p.program.Use();
    glUniform1i(p.u.texture, 0);
  }
  glGenVertexArrays(1, &m_Vao);
  glBindVertexArray(m_Vao);
  glGenBuffers(1, &m_Buffer);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  struct Attribute {
    GLint size;
    size_t offset;
  };
  // The order here is the attribute location: entry i feeds location i of the UI vertex shader, so
  // both must change together.
  static constexpr Attribute c_Attributes[] = {
      {2, offsetof(Vertex, position)},
      {2, offsetof(Vertex, uv)},
      {2, offsetof(Vertex, local)},
      {4, offsetof(Vertex, style) + offsetof(Style, color)},
      {4, offsetof(Vertex, style) + offsetof(Style, shape)},
      {4, offsetof(Vertex, style) + offsetof(Style, fill)},
  };
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  for (GLuint i = 0; i < std::size(c_Attributes); ++i) {
    glEnableVertexAttribArray(i);
    // The vertex array remembers the buffer bound at this moment. DrawCalls may later give that
    // buffer new storage without setting the pointers again.
    glVertexAttribPointer(i, c_Attributes[i].size, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(c_Attributes[i].offset));
  }
  glBindVertexArray(0);
  m_Vertices.reserve(6 * c_RoomQuads);
  m_Ordered.reserve(6 * c_RoomQuads);
  m_Widgets.reserve(c_RoomWidgets);
  m_Batcher.Reserve(c_RoomWidgets);
  m_Calls.reserve(c_RoomWidgets);
  // One more than the calls, for the closing entry that DrawCalls appends.
  m_CallFirsts.reserve(c_RoomWidgets + 1);
  return true;
}

void UiRenderer::Render(World& world, Assets* assets, int width, int height) {
  // Reset before the early return, so a frame without UI counts zero calls.
  m_DrawCalls = 0;
  UISystem::DrawList(world, m_Items);
  if (m_Items.empty()) return;
  m_Vertices.clear();
  // Must go back to 0 together with the vertices, since EndWidget takes everything from here on as
  // the next widget.
  m_WidgetStart = 0;
  m_Widgets.clear();
  m_Batcher.Clear();
  m_Calls.clear();
  for (const UIDrawItem& item : m_Items) {
    // Fully transparent widgets are dropped before they can take up space in the batcher or open a
    // call.
    if (item.color.a <= 0.0f) continue;
    const Clip clip = ClipFor(item.clipRect, width, height);
    if (const auto* image = item.graphic->As<Image>())
      DrawImage(*image, item, assets, clip);
    else if (const auto* text = item.graphic->As<Text>())
      DrawText(*text, item, clip);
  }
  DrawCalls(width, height);
}

void UiRenderer::DrawCalls(int width, int height) {
  if (m_Calls.empty()) return;
  // Every call's quads one after the other, in one upload.
  m_Ordered.clear();
  m_CallFirsts.clear();
  for (size_t c = 0; c < m_Calls.size(); ++c) {
    m_CallFirsts.push_back(static_cast<std::uint32_t>(m_Ordered.size()));
    m_Batcher.Draws(c, [this](size_t draw) {
      const WidgetDraw& widget = m_Widgets[draw];
      const auto begin = m_Vertices.begin() + static_cast<std::ptrdiff_t>(widget.first);
      m_Ordered.insert(m_Ordered.end(), begin, begin + static_cast<std::ptrdiff_t>(widget.count));
    });
  }
  // The closing entry lets each call's length be read as a difference: calls of 6 and 12 vertices
  // give 0, 6, 18.
  m_CallFirsts.push_back(static_cast<std::uint32_t>(m_Ordered.size()));
  // Uniform values belong to a program, so each variant needs the screen size. The loop leaves the
  // last program bound, which is why inUse starts there.
  for (const Program& p : m_Programs) {
    p.program.Use();
    glUniform2f(p.u.screen, static_cast<float>(width), static_cast<float>(height));
  }
  const Program* inUse = &m_Programs[std::size(m_Programs) - 1];
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 0.5 =
  // 1, where weighting the source by itself would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Buffer);
  const auto bytes = static_cast<GLsizeiptr>(m_Ordered.size() * sizeof(Vertex));
  // Storage is replaced only when outgrown, at twice the size needed, so slow growth doesn't
  // reallocate each frame.
  if (bytes > m_BufferBytes) {
    m_BufferBytes = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, m_BufferBytes, nullptr, GL_DYNAMIC_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_Ordered.data());
  // Starts as no clip, which matches the scissor test switched off above; state then changes only
  // where a call's clip differs.
  Clip scissor;
  for (size_t c = 0; c < m_Calls.size(); ++c) {
    const Call& call = m_Calls[c];
    if (call.clip != scissor) {
      scissor = call.clip;
      if (scissor.on) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(scissor.x, scissor.y, scissor.width, scissor.height);
      } else {
        glDisable(GL_SCISSOR_TEST);
      }
    }
    const Program* program = &m_Programs[call.needs];
    if (program != inUse) {
      program->program.Use();
      inUse = program;
    }
    // A call without a texture leaves the old binding alone, as its program was built without
    // sampling.
    if (call.texture) glBindTexture(GL_TEXTURE_2D, call.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(m_CallFirsts[c]),
                 static_cast<GLsizei>(m_CallFirsts[c + 1] - m_CallFirsts[c]));
    ++m_DrawCalls;
  }
  // Depth test and culling stay off afterwards, so later drawing has to enable them itself if it
  // needs them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Closes the widget made of the vertices pushed since the previous call, so it has to run once
// after each widget's quads. A widget without quads, such as a text of spaces, leaves no trace.
void UiRenderer::EndWidget(GLuint texture, const Clip& clip, unsigned needs) {
  const auto end = static_cast<std::uint32_t>(m_Vertices.size());
  const std::uint32_t first = m_WidgetStart;
  m_WidgetStart = end;
  if (end == first) return;
  Rect bounds{m_Vertices[first].position, m_Vertices[first].position};
  // Taken from the final positions, so a rotated image claims the area it really covers.
  for (std::uint32_t v = first; v < end; ++v) {
    bounds.min = glm::min(bounds.min, m_Vertices[v].position);
    bounds.max = glm::max(bounds.max, m_Vertices[v].position);
  }
  bounds.min -= Vector2(c_BoundsMargin);
  bounds.max += Vector2(c_BoundsMargin);
  // The batcher hands back draw numbers that index this list, so each entry added here needs
  // exactly one Add below.
  m_Widgets.push_back({first, end - first, texture});
  // A large widget that samples nothing (a backdrop, a panel) is shaded in a
  // call that samples nothing: sampling under it costs more than a call.
  const bool large = !texture && bounds.Width() * bounds.Height() > c_LargeArea;
  // A call holds one clip and at most one texture. A textured widget may join a call that has no
  // texture yet, unless a large plain widget is in it; a small plain widget may join any call with
  // its clip. The area includes the margin: 60 by 60 pixels becomes 64 by 64 and is not yet large,
  // 61 by 60 is.
  const size_t call = m_Batcher.Add(bounds, [&](size_t c) {
    const Call& candidate = m_Calls[c];
    if (candidate.clip != clip) return false;
    if (texture) return !candidate.large && (!candidate.texture || candidate.texture == texture);
    return !large || !candidate.texture;
  });
  if (texture) needs |= c_Samples;
  // An index equal to the size means that the batcher opened a new call, so m_Calls must grow by
  // one to stay in step.
  if (call == m_Calls.size()) {
    m_Calls.push_back({texture, clip, large, needs});
  } else {
    Call& joined = m_Calls[call];
    if (!joined.texture) joined.texture = texture;
    joined.large = joined.large || large;
    // The call's program has to serve all its widgets. A circle joined by a text needs both shapes
    // and sampling, and each quad's mode picks its branch.
    joined.needs |= needs;
  }
}

UiRenderer::Clip UiRenderer::ClipFor(const Rect& clipIn, int width, int height) {
  const Rect screen{{0.0f, 0.0f}, {static_cast<float>(width), static_cast<float>(height)}};
  const Rect clip = clipIn.Intersect(screen);
  // A clip that cuts nothing becomes the default one, so such widgets can share calls with
  // unclipped ones.
  if (clip == screen) return {};
  Clip box;
  box.on = true;
  // Rounded outwards to keep partly covered pixels: 10.4 to 20.2 gives x = 10 and a width of 11.
  // The lower bound of 0 matters because glScissor rejects negative sizes.
  box.x = static_cast<int>(std::floor(clip.min.x));
  box.y = static_cast<int>(std::floor(clip.min.y));
  box.width = std::max(0, static_cast<int>(std::ceil(clip.max.x)) - box.x);
  box.height = std::max(0, static_cast<int>(std::ceil(clip.max.y)) - box.y);
  return box;
}

void UiRenderer::DrawImage(const Image& image, const UIDrawItem& item, Assets* assets, const Clip& clip) {
  const Sprite& sprite = m_Textures.Get(image.Sprite(), assets);
  Rect rect = item.screenRect;
  // The built-in white sprite also has the TEXTURE shape and measures 1 by 1, so keeping its
  // aspect makes it a square.
  if (image.PreserveAspect() && sprite.shape == Sprite::Shape::TEXTURE)
    rect = FitAspect(rect, sprite.width, sprite.height);
  Mode mode = Mode::TEXTURE;
  if (sprite.shape == Sprite::Shape::CIRCLE) mode = Mode::CIRCLE;
  if (sprite.shape == Sprite::Shape::ROUNDED) mode = Mode::ROUNDED;
  // White multiplies by one: no texture to take a unit.
  if (mode == Mode::TEXTURE && m_Textures.IsWhite(sprite)) mode = Mode::PLAIN;
  Style style;
  style.color = item.color;
  // Limited to half the shorter side, where the corners meet. At 2 pixels per unit the radius
  // would be 48, but a rectangle of 200 by 60 gets 30.
  const float corner = std::min(c_CornerRadius * PixelsPerUnit(image), 0.5f * std::min(rect.Width(), rect.Height()));
  style.shape = Vector4(rect.Width(), rect.Height(), corner, static_cast<float>(mode));
  style.fill = Vector4(static_cast<float>(image.GetFillMethod()), static_cast<float>(image.FillOrigin()),
                       image.FillAmount(), image.FillClockwise() ? 1.0f : 0.0f);
  // Layout ignores rotation; only the drawing of an image follows the twist of
  // its rotation about z (spinning decorations). Turns about x or y, as a
  // card flipping in the world, leave the picture as it is.
  const Quaternion rotation = image.GetTransform().Rotation();
  // For a quarter turn about z, z and w are equal, atan2 gives 45 degrees and the doubling gives
  // 90. A turn about x alone has z = 0 and yields no twist.
  const float twist = 2.0f * std::atan2(rotation.z, rotation.w);
  PushQuad(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, style, {std::cos(twist), std::sin(twist)});
  unsigned needs = image.GetFillMethod() == FillMethod::RADIAL_360 ? c_Radial : 0;
  if (mode == Mode::CIRCLE || mode == Mode::ROUNDED) needs |= c_Shapes;
  // Passing 0 for plain images and shapes leaves the call free to take the texture of a later
  // widget.
  EndWidget(mode == Mode::TEXTURE ? sprite.texture : 0, clip, needs);
}

void UiRenderer::DrawText(const Text& text, const UIDrawItem& item, const Clip& clip) {
  if (text.GetText().empty()) return;
  FontTexture* font = FontFor(text);
  if (!font) return;
  const float unit = PixelsPerUnit(text);
  const Rect& rect = item.screenRect;
  // Either way the size is in canvas units and is scaled to pixels once, in the Layout call.
  const int size = text.BestFit()
                       ? font->layout->BestFitSize(text.GetText(), text.MinSize(), text.MaxSize(), unit, rect)
                       : text.FontSize();
  font->layout->Layout(text.GetText(), static_cast<float>(size) * unit, rect, text.GetHorizontalAlign(),
                       text.GetVerticalAlign());
  Style style;
  style.color = item.color;
  style.shape.w = static_cast<float>(Mode::TEXT);
  // The atlas's rows run top down: a glyph's top edge takes its first row.
  const float scale = font->layout->Scale();
  for (const PlacedGlyph& placed : font->layout->Glyphs()) {
    const GlyphInfo* g = font->atlas.Find(placed.codepoint);
    // Glyphs without a visible box, such as spaces, need no quad.
    if (!g || g->max.x <= g->min.x) continue;
    const Rect quad{placed.pen + g->min * scale, placed.pen + g->max * scale};
    PushQuad(quad, {g->uvMin.x, g->uvMax.y}, {g->uvMax.x, g->uvMin.y}, style);
  }
  // The whole text is one widget on one atlas. Needs can be 0 because EndWidget adds sampling for
  // any texture.
  EndWidget(font->texture, clip, 0);
}

void UiRenderer::PushQuad(const Rect& screen, Vector2 uvMin, Vector2 uvMax, const Style& style, Vector2 turn) {
  Vertex a{screen.min, uvMin, {0, 0}, style};
  Vertex b{{screen.max.x, screen.min.y}, {uvMax.x, uvMin.y}, {1, 0}, style};
  Vertex c{screen.max, uvMax, {1, 1}, style};
  Vertex d{{screen.min.x, screen.max.y}, {uvMin.x, uvMax.y}, {0, 1}, style};
  // turn holds the cosine and sine of the angle. Unrotated quads skip the arithmetic and keep
  // their exact positions; the test on x catches a half turn whose sine is 0. Only positions move,
  // so the picture and its fill turn with the quad.
  if (turn.y != 0.0f || turn.x < 0.0f) {
    const Vector2 centre = screen.Center();
    for (Vertex* v : {&a, &b, &c, &d}) {
      const Vector2 offset = v->position - centre;
      v->position = centre + Vector2(offset.x * turn.x - offset.y * turn.y, offset.x * turn.y + offset.y * turn.x);
    }
  }
  m_Vertices.insert(m_Vertices.end(), {a, b, c, a, c, d});
}

UiRenderer::FontTexture* UiRenderer::FontFor(const Text& text) {
  const Font& face = Font::For(text.Font(), text.Bold());
  // Fonts are keyed by the address of the face, so a face must stay where it is for as long as
  // this renderer lives.
  auto it = m_Fonts.find(&face);
  if (it == m_Fonts.end()) {
    auto font = std::make_unique<FontTexture>();
    std::string error;
    if (font->atlas.Build(face, error)) {
      font->texture = TextureCache::UploadAlpha(font->atlas.Pixels().data(), font->atlas.Width(), font->atlas.Height());
      font->layout = std::make_unique<TextLayout>(face);
    } else {
      Log::Warning("renderer: " + error + "; texts are not drawn");
      // The null entry is stored as well, so a face that fails is tried and logged once, and
      // DrawText skips its texts from then on.
      font.reset();
    }
    it = m_Fonts.emplace(&face, std::move(font)).first;
  }
  return it->second.get();
}

}  // namespace engine::gles
