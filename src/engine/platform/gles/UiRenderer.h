#pragma once
// UiRenderer: every canvas's widgets over the 3D frame, in UISystem's draw
// order, each clipped by its RectMasks. Images draw their sprite (fills and
// preserveAspect included); texts draw with the face the label measures with
// (engine/Font.h: its .ttf asset or the system's, bold when asked), so what
// is drawn is what layout measured. With no font at all, text draws nothing.
//
// Each quad carries its own colour, shape and fill, so widgets that share a
// clip and a texture (shapes and plain colour need none) are one call: a
// widget joins an earlier call when it overlaps nothing drawn in between
// (Batcher), so every pixel still blends in the widget trees' order. A large
// widget that needs no texture stays out of calls that sample one, and each
// call runs the program build with only the code its widgets need.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/TextLayout.h"
#include "engine/UI.h"
#include "engine/platform/gles/Batcher.h"
#include "engine/platform/gles/FontAtlas.h"
#include "engine/platform/gles/ShaderProgram.h"
#include "engine/platform/gles/TextureCache.h"

namespace engine {
class Assets;
class Image;
class Text;
class World;
}  // namespace engine

namespace engine::gles {

class UiRenderer {
public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  void Render(World& world, Assets* assets, int width, int height);
  int DrawCalls() const { return m_DrawCalls; }

private:
  // Modes as the fragment shader reads them; texture and text sample a unit.
  enum class Mode { TEXTURE = 0, CIRCLE = 1, ROUNDED = 2, TEXT = 3, PLAIN = 4 };
  // What a quad's six vertices share.
  struct Style {
    Color color;
    Vector4 shape{0.0f};                   // size in pixels, corner radius, mode
    Vector4 fill{0.0f, 0.0f, 1.0f, 0.0f};  // method, origin, amount, clockwise
  };
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Vector2 local;
    Style style;
  };
  struct FontTexture {
    FontAtlas atlas;
    GLuint texture = 0;
    std::unique_ptr<TextLayout> layout;
  };
  struct Uniforms {
    GLint screen, texture;
  };
  // The scissor box in pixels; the whole screen when nothing clips.
  struct Clip {
    int x = 0, y = 0, width = 0, height = 0;
    bool on = false;
    bool operator==(const Clip&) const = default;
  };

  void DrawImage(const Image& image, const UIDrawItem& item, Assets* assets, const Clip& clip);
  void DrawText(const Text& text, const UIDrawItem& item, const Clip& clip);
  static Clip ClipFor(const Rect& clip, int width, int height);
  // turn: (cos, sin) of a turn on screen, counter-clockwise about the quad's centre.
  void PushQuad(const Rect& screen, Vector2 uvMin, Vector2 uvMax, const Style& style, Vector2 turn = {1.0f, 0.0f});
  // The quads pushed since the last widget, as one widget's draw.
  void EndWidget(GLuint texture, const Clip& clip, unsigned needs);
  void DrawCalls(int width, int height);
  // Null for a face that cannot be drawn (the stand-in).
  FontTexture* FontFor(const Text& text);

  // The program in a build for each mix of the code a call may need (a
  // texture, a radial fill, the shapes): software rasterizers run every
  // branch of a shader for every pixel, so a call runs only what it needs.
  static constexpr unsigned c_Samples = 1, c_Radial = 2, c_Shapes = 4, c_AllNeeds = 8;
  struct Program {
    ShaderProgram program;
    Uniforms u{};
  };
  Program m_Programs[c_AllNeeds];
  GLuint m_Vao = 0;
  GLuint m_Buffer = 0;
  GLsizeiptr m_BufferBytes = 0;
  std::vector<UIDrawItem> m_Items;  // this frame's, its room kept for the next
  // A widget's quads and the texture its call must bind.
  struct WidgetDraw {
    std::uint32_t first = 0;  // into m_Vertices
    std::uint32_t count = 0;
    GLuint texture = 0;  // 0: samples none
  };
  struct Call {
    GLuint texture = 0;
    Clip clip;
    bool large = false;  // holds a large widget that samples nothing: kept off textures
    unsigned needs = 0;
  };
  std::vector<Vertex> m_Vertices;  // every widget's, in drawing order
  std::uint32_t m_WidgetStart = 0;
  std::vector<WidgetDraw> m_Widgets;
  Batcher m_Batcher;
  std::vector<Call> m_Calls;
  std::vector<Vertex> m_Ordered;            // m_Vertices call by call
  std::vector<std::uint32_t> m_CallFirsts;  // where each call starts in m_Ordered, and the end
  TextureCache m_Textures;
  std::map<const Font*, std::unique_ptr<FontTexture>> m_Fonts;
  int m_DrawCalls = 0;
};

}  // namespace engine::gles
