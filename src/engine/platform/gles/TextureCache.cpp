/*
 * Turns sprite names into GL textures and keeps the result of each first request, including the
 * failed ones. Get looks in the map and calls Load on a miss; Load starts from the shared white
 * texture and replaces it only once a PNG has been decoded and flipped. Many entries can therefore
 * hold the same white handle, which the destructor has to respect. Everything that uploads or
 * deletes needs the GL context current.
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
GLuint Upload(const unsigned char* pixels, int width, int height, GLint internalFormat, GLenum format) {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows are packed without padding. At the default alignment of 4, a single-channel image 5
  // pixels wide would be read as if its rows were 8 bytes long.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  // The default minifying filter expects mipmaps; with level 0 alone the texture would be
  // incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

GLuint UploadRgba(const unsigned char* pixels, int width, int height) {
  return Upload(pixels, width, height, GL_RGBA8, GL_RGBA);
}

}  // namespace

TextureCache::~TextureCache() {
  // Entries that share the white texture are skipped here; it's deleted once, below.
  for (auto& [name, sprite] : m_Sprites)
    if (sprite.texture && sprite.texture != m_White) glDeleteTextures(1, &sprite.texture);
  if (m_White) glDeleteTextures(1, &m_White);
}

GLuint TextureCache::UploadAlpha(const unsigned char* pixels, int width, int height) {
  return Upload(pixels, width, height, GL_R8, GL_RED);
}

GLuint TextureCache::White() {
  if (!m_White) {
    const unsigned char white[4] = {255, 255, 255, 255};
    m_White = UploadRgba(white, 1, 1);
  }
  return m_White;
}

const Sprite& TextureCache::Get(const std::string& name, Assets* assets) {
  // A hit ignores assets, so a name that failed once stays white and isn't looked up again.
  // References into the map survive later insertions.
  if (auto it = m_Sprites.find(name); it != m_Sprites.end()) return it->second;
  return m_Sprites.emplace(name, Load(name, assets)).first->second;
}

Sprite TextureCache::Load(const std::string& name, Assets* assets) {
  Sprite sprite;
  sprite.texture = White();
  if (name.empty() || name == "white") return sprite;
  if (name == "circle") {
    sprite.shape = Sprite::Shape::CIRCLE;
    return sprite;
  }
  if (name == "rounded") {
    sprite.shape = Sprite::Shape::ROUNDED;
    return sprite;
  }
  auto file = assets ? assets->Resolve(name, ".png") : std::nullopt;
  int w = 0, h = 0, channels = 0;
  // A small file may declare a size that would need gigabytes: judged from its header first.
  if (file && stbi_info(file->string().c_str(), &w, &h, &channels) && (w > c_MaxSpriteSide || h > c_MaxSpriteSide)) {
    Log::Warning("renderer: sprite '" + name + "' is " + std::to_string(w) + "x" + std::to_string(h) +
                 " pixels, more than " + std::to_string(c_MaxSpriteSide) + " along a side; drawing it white");
    return sprite;
  }
  // Asking for 4 channels makes every pixel RGBA whatever the file holds, which the row size below
  // relies on.
  unsigned char* pixels = file ? stbi_load(file->string().c_str(), &w, &h, &channels, 4) : nullptr;
  if (!pixels) {
    Log::Warning("renderer: sprite '" + name + "' not found or not a PNG; drawing it white");
    return sprite;
  }
  // Images are stored top row first; GL wants the bottom row first.
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<unsigned char> flipped(row * static_cast<size_t>(h));
  // With h = 3, source row 0 goes to row 2 and row 1 stays in place.
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * row], pixels + static_cast<size_t>(y) * row, row);
  stbi_image_free(pixels);
  sprite.texture = UploadRgba(flipped.data(), w, h);
  sprite.width = w;
  sprite.height = h;
  return sprite;
}

}  // namespace engine::gles
