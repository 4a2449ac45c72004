/*
 * Decodes PNG files into float colours stored bottom row first, and reads single pixels back.
 * Loading reports an unreadable or oversized file as a message in its result, while the
 * constructor throws on a size that does not fit its pixels. STB_IMAGE_IMPLEMENTATION puts the
 * stb_image function bodies into this source, so no other source of the program may define it too.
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
std::vector<Color> BottomRowFirst(const Channel* data, int width, int height, float max) {
  std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With height 4, y = 0 reads source row 3 and y = 3 reads row 0. The factor 4 relies on the
    // loader having been asked for four channels.
    const Channel* row = data + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const Channel* p = row + static_cast<std::size_t>(x) * 4;
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          Color{p[0] / max, p[1] / max, p[2] / max, p[3] / max};
    }
  }
  return pixels;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::vector<Color> pixels)
    : m_Width(width), m_Height(height), m_Pixels(std::move(pixels)) {
  // Tests m_Pixels because the parameter has been moved from. Rejecting sizes below 1 also gives
  // GetPixel a valid range to clamp to.
  if (width <= 0 || height <= 0 ||
      m_Pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("Texture2D: pixel count does not match its size");
  }
}

TextureLoadResult Texture2D::LoadPng(const std::string& path) {
  int width = 0;
  int height = 0;
  int channels = 0;
  // The header's size decides what decoding would ask for: judged before any pixel is read.
  if (stbi_info(path.c_str(), &width, &height, &channels) && (width > c_MaxImageSide || height > c_MaxImageSide)) {
    // A header that cannot be read does not end up here: it falls through to the decoder, whose
    // failure reason is returned at the end.
    return {std::nullopt, "cannot read PNG '" + path + "': " + std::to_string(width) + "x" + std::to_string(height) +
                              " pixels, more than " + std::to_string(c_MaxImageSide) + " along a side"};
  }
  // Sixteen-bit height maps keep their finer steps.
  if (stbi_is_16_bit(path.c_str())) {
    // The 4 forces RGBA output whatever the file holds; channels receives the file's own count.
    stbi_us* data = stbi_load_16(path.c_str(), &width, &height, &channels, 4);
    if (data != nullptr) {
      Texture2D texture(width, height, BottomRowFirst(data, width, height, 65535.0f));
      stbi_image_free(data);
      return {std::move(texture), {}};
    }
  } else {
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data != nullptr) {
      Texture2D texture(width, height, BottomRowFirst(data, width, height, 255.0f));
      stbi_image_free(data);
      return {std::move(texture), {}};
    }
  }
  const char* reason = stbi_failure_reason();
  return {std::nullopt, "cannot read PNG '" + path + "': " + (reason != nullptr ? reason : "unknown error")};
}

// Coordinates outside the image repeat its border: at width 4, x = -1 reads column 0 and x = 7
// reads column 3.
Color Texture2D::GetPixel(int xIn, int yIn) const {
  const int x = std::clamp(xIn, 0, m_Width - 1);
  const int y = std::clamp(yIn, 0, m_Height - 1);
  return m_Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_Width) + static_cast<std::size_t>(x)];
}

}  // namespace tools
