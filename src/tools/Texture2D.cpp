/*
 * Turns a PNG on disk into float colours held row by row from the bottom, and reads single pixels
 * back with clamped coordinates. LoadPng picks the decoder by bit depth and passes its buffer
 * through BottomRowFirst to the constructor, which checks the pixel count. A picture that cannot
 * be read comes back as text in the result, whereas a wrong size passed to the constructor throws.
 */
#include "tools/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

namespace tools {

namespace {

// stb_image hands rows top first; textures address them bottom first.
template <typename Channel>
std::vector<Color> BottomRowFirst(const Channel* _Data, int _Width, int _Height, float _Max) {
  std::vector<Color> pixels(static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height));
  for (int y = 0; y < _Height; ++y) {
    // The source row is mirrored: in a picture 4 rows high, y 0 reads stored row 3. The factor 4
    // relies on LoadPng asking for four channels.
    const Channel* row = _Data + static_cast<std::size_t>(_Height - 1 - y) * static_cast<std::size_t>(_Width) * 4;
    for (int x = 0; x < _Width; ++x) {
      const Channel* p = row + static_cast<std::size_t>(x) * 4;
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_Width) + static_cast<std::size_t>(x)] =
          Color{p[0] / _Max, p[1] / _Max, p[2] / _Max, p[3] / _Max};
    }
  }
  return pixels;
}

}  // namespace

Texture2D::Texture2D(int _Width, int _Height, std::vector<Color> _Pixels)
    : m_Width(_Width), m_Height(_Height), m_Pixels(std::move(_Pixels)) {
  // The signs are tested first, because -2 by -3 cast to size_t would wrap round to a product of
  // 6.
  if (_Width <= 0 || _Height <= 0 ||
      m_Pixels.size() != static_cast<std::size_t>(_Width) * static_cast<std::size_t>(_Height)) {
    throw std::invalid_argument("Texture2D: pixel count does not match its size");
  }
}

TextureLoadResult Texture2D::LoadPng(const std::string& _Path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // Sixteen-bit height maps keep their finer steps.
  if (stbi_is_16_bit(_Path.c_str())) {
    // The last argument forces four channels per pixel whatever the file holds; channels receives
    // the file's own count and is not used.
    stbi_us* data = stbi_load_16(_Path.c_str(), &width, &height, &channels, 4);
    if (data != nullptr) {
      Texture2D texture(width, height, BottomRowFirst(data, width, height, 65535.0f));
      // BottomRowFirst has already copied the pixels, so the decoder's buffer can go before the
      // texture is returned.
      stbi_image_free(data);
      return {std::move(texture), {}};
    }
  } else {
    stbi_uc* data = stbi_load(_Path.c_str(), &width, &height, &channels, 4);
    if (data != nullptr) {
      Texture2D texture(width, height, BottomRowFirst(data, width, height, 255.0f));
      stbi_image_free(data);
      return {std::move(texture), {}};
    }
  }
  // Reached when either decoder returned null.
  const char* reason = stbi_failure_reason();
  return {std::nullopt, "cannot read PNG '" + _Path + "': " + (reason != nullptr ? reason : "unknown error")};
}

Color Texture2D::GetPixel(int _X, int _Y) const {
  const int x = std::clamp(_X, 0, m_Width - 1);
  const int y = std::clamp(_Y, 0, m_Height - 1);
  return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
}

}  // namespace tools
