/*
 * Draws a frame by running the scene pass and then the UI pass over it in the same framebuffer,
 * and reads the result back for image files. Init must succeed before the first Render, and a
 * read-back has to come while the drawn framebuffer is still bound.
 */
#include "engine/platform/gles/GlesRenderer.h"

#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/Assets.h"
#include "engine/platform/gles/Gl.h"

namespace engine::gles {

// Stops at the first failure, so the UI part is not initialised after a scene error.
bool GlesRenderer::Init(std::string& _Error) { return m_Scene.Init(_Error) && m_Ui.Init(_Error); }

void GlesRenderer::Render(World& _World, int _Width, int _Height) {
  Assets* assets = Assets::HasCurrent() ? &Assets::Current() : nullptr;
  m_Scene.Render(_World, assets, _Width, _Height);
  m_Ui.Render(_World, assets, _Width, _Height);
}

void GlesRenderer::ReadPixels(int _Width, int _Height, std::vector<std::uint8_t>& _Rgb) {
  const size_t w = static_cast<size_t>(_Width), h = static_cast<size_t>(_Height);
  // RGBA/UNSIGNED_BYTE is the one read format GLES always supports.
  std::vector<std::uint8_t> rgba(w * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, _Width, _Height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  _Rgb.resize(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    // GL returns the bottom row first, so rows are flipped: with h = 3, output row 0 comes from
    // row 2.
    const std::uint8_t* src = &rgba[(h - 1 - y) * w * 4];
    std::uint8_t* dst = &_Rgb[y * w * 3];
    // Copies three of every four bytes, dropping alpha.
    for (size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
}

bool GlesRenderer::WritePng(const std::filesystem::path& _File, int _Width, int _Height, std::string& _Error) {
  std::vector<std::uint8_t> rgb;
  ReadPixels(_Width, _Height, rgb);
  if (!stbi_write_png(_File.string().c_str(), _Width, _Height, 3, rgb.data(), _Width * 3)) {
    _Error = "cannot write " + _File.string();
    return false;
  }
  return true;
}

}  // namespace engine::gles
