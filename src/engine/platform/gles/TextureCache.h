#pragma once
// TextureCache: the sprites images draw with, by name, loaded on first use.
//
//   "white", "circle", "rounded"   built-ins; circle and rounded are drawn
//                                  as shapes by the UI shader, crisp at any size
//   any other name                 a PNG asset ("UI/Coin" is assets/UI/Coin.png)
// A sprite that cannot be loaded logs once and draws as white.

#include <string>
#include <unordered_map>

#include "engine/platform/gles/Gl.h"

namespace engine {
class Assets;
}

namespace engine::gles {

struct Sprite {
  enum class Shape { TEXTURE = 0, CIRCLE = 1, ROUNDED = 2 };
  Shape shape = Shape::TEXTURE;
  GLuint texture = 0;
  int width = 1;
  int height = 1;
};

class TextureCache {
public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // Sprites larger than this along a side are drawn white, judged from the file's header.
  static constexpr int c_MaxSpriteSide = 4096;

  const Sprite& Get(const std::string& name, Assets* assets);
  // The plain white texture ("white", and what cannot be loaded).
  bool IsWhite(const Sprite& sprite) const { return sprite.texture == m_White; }
  // A single-channel texture (font atlases).
  static GLuint UploadAlpha(const unsigned char* pixels, int width, int height);

private:
  Sprite Load(const std::string& name, Assets* assets);
  GLuint White();

  std::unordered_map<std::string, Sprite> m_Sprites;
  GLuint m_White = 0;
};

}  // namespace engine::gles
