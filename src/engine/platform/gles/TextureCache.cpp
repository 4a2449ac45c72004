/*
 * Loads sprites by name into GL textures and keeps them until the cache is destroyed. Get answers
 * from the map or runs Load once, and Load starts from the shared white texture, so a built-in
 * shape or a failed load still has something to bind. Uploading leaves the new texture bound, so
 * callers must bind the one they want after Get. Creation and destruction both need the GL context
 * to be current.
 */
#include "engine/platform/gles/TextureCache.h"

#include <stb/stb_image.h>

#include <cstring>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine::gles {
namespace {

// A linear, edge-clamped texture of tightly packed pixels.
GLuint Upload(const unsigned char* _Pixels, int _Width, int _Height, GLint _InternalFormat, GLenum _Format) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed without padding; with the default alignment of 4, a one-channel row of 5 bytes
  // would be read as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, _InternalFormat, _Width, _Height, 0, _Format, GL_UNSIGNED_BYTE, _Pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint UploadRgba(const unsigned char* _Pixels, int _Width, int _Height) {
  return Upload(_Pixels, _Width, _Height, GL_RGBA8, GL_RGBA);
}

}  // namespace

TextureCache::~TextureCache() {
  // Several sprites may share m_White, so it is skipped here and deleted once below.
  for (auto& [name, sprite] : m_Sprites)
    if (sprite.texture && sprite.texture != m_White) glDeleteTextures(1, &sprite.texture);
  if (m_White) glDeleteTextures(1, &m_White);
}

GLuint TextureCache::UploadAlpha(const unsigned char* _Pixels, int _Width, int _Height) {
  return Upload(_Pixels, _Width, _Height, GL_R8, GL_RED);
}

GLuint TextureCache::White() {
  if (!m_White) {
    const unsigned char white[4] = {255, 255, 255, 255};
    m_White = UploadRgba(white, 1, 1);
  }
  return m_White;
}

// The reference stays valid as more sprites load, since an unordered_map does not move its
// elements. Failures are stored too, so a missing file is not looked up again.
const Sprite& TextureCache::Get(const std::string& _Name, Assets* _Assets) {
  if (auto it = m_Sprites.find(_Name); it != m_Sprites.end()) return it->second;
  return m_Sprites.emplace(_Name, Load(_Name, _Assets)).first->second;
}

Sprite TextureCache::Load(const std::string& _Name, Assets* _Assets) {
  Sprite sprite;
  sprite.texture = White();
  if (_Name.empty() || _Name == "white") return sprite;
  if (_Name == "circle") {
    sprite.shape = Sprite::Shape::CIRCLE;
    return sprite;
  }
  if (_Name == "rounded") {
    sprite.shape = Sprite::Shape::ROUNDED;
    return sprite;
  }
  auto file = _Assets ? _Assets->Resolve(_Name, ".png") : std::nullopt;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = file ? stbi_load(file->string().c_str(), &w, &h, &channels, 4) : nullptr;
  if (!pixels) {
    Log::Warning("renderer: sprite '" + _Name + "' not found or not a PNG; drawing it white");
    return sprite;
  }
  // Images are stored top row first; GL wants the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  // With three rows, source row 0 lands in row 2 and row 1 stays.
  std::vector<unsigned char> flipped(row * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);
  sprite.texture = UploadRgba(flipped.data(), w, h);
  sprite.width = w;
  sprite.height = h;
  return sprite;
}

}  // namespace engine::gles
