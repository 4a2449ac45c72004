#pragma once
// Texture2D: a picture whose pixels can be read, such as a height map.
//
//   Texture2D(width, height, pixels)   pixels row by row, bottom row first
//   LoadPng(path)                      8- or 16-bit PNG from disk, or an error
//   GetPixel(x, y)                     y counts from the bottom row, as in the
//                                      engine's textures; coordinates outside the
//                                      picture read its nearest border pixel

#include <optional>
#include <string>
#include <vector>

#include "tools/Types.h"

namespace tools {

struct TextureLoadResult;

class Texture2D {
public:
  Texture2D(int width, int height, std::vector<Color> pixels);

  // Pictures larger than this along a side are refused from their header, before
  // decoding: a small file may declare a size that would need gigabytes.
  static constexpr int c_MaxImageSide = 4096;

  static TextureLoadResult LoadPng(const std::string& path);

  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  Color GetPixel(int x, int y) const;

private:
  int m_Width;
  int m_Height;
  std::vector<Color> m_Pixels;
};

struct TextureLoadResult {
  std::optional<Texture2D> m_Texture;
  std::string m_Error;  // empty when m_Texture holds the picture
};

}  // namespace tools
