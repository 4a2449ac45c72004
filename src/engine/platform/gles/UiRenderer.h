#pragma once
// UiRenderer: every canvas's widgets over the 3D frame, in UISystem's draw
// order, each clipped by its RectMasks. Images draw their sprite (fills and
// preserveAspect included); texts draw with the face the label measures with
// (engine/Font.h: its .ttf asset or the system's, bold when asked), so what
// is drawn is what layout measured. With no font at all, text draws nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/TextLayout.h"
#include "engine/UI.h"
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
  struct Vertex {
    Vector2 position;
    Vector2 uv;
    Vector2 local;
  };
  struct FontTexture {
    FontAtlas atlas;
    GLuint texture = 0;
    std::unique_ptr<TextLayout> layout;
  };
  struct Uniforms {
    GLint screen, mode, color, texture, size, corner, fill;
  };

  void DrawImage(const Image& image, const UIDrawItem& item, Assets* assets);
  void DrawText(const Text& text, const UIDrawItem& item, Assets* assets);
  void SetClip(const Rect& clip, int width, int height);
  // turn: (cos, sin) of a turn on screen, counter-clockwise about the quad's centre.
  void PushQuad(const Rect& screen, Vector2 uvMin, Vector2 uvMax, Vector2 turn = {1.0f, 0.0f});
  void Flush();
  // Null for a face that cannot be drawn (the stand-in).
  FontTexture* FontFor(const Text& text);

  ShaderProgram m_Program;
  Uniforms m_U{};
  GLuint m_Vao = 0;
  GLuint m_Buffer = 0;
  GLsizeiptr m_BufferBytes = 0;
  std::vector<UIDrawItem> m_Items;  // this frame's, its room kept for the next
  std::vector<Vertex> m_Vertices;
  TextureCache m_Textures;
  std::map<const Font*, std::unique_ptr<FontTexture>> m_Fonts;
  int m_DrawCalls = 0;
};

}  // namespace engine::gles
