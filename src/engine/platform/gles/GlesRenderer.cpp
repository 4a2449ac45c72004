/*
 * Draws a frame by running the scene pass and then the UI pass into the bound framebuffer, and
 * reads that framebuffer back as packed RGB for screenshots.
 */
#include "engine/platform/gles/GlesRenderer.h"

#include <stb/stb_image_write.h>

#include <cstring>

#include "engine/Assets.h"
#include "engine/platform/gles/Gl.h"

namespace engine::gles {

bool GlesRenderer::Init(std::string& error) { return m_Scene.Init(error) && m_Ui.Init(error); }

void GlesRenderer::Render(World& world, int width, int height) {
  Assets* assets = Assets::HasCurrent() ? &Assets::Current() : nullptr;
  m_Scene.Render(world, assets, width, height);
  m_Ui.Render(world, assets, width, height);
}

void GlesRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgb) {
  const size_t w = static_cast<size_t>(width), h = static_cast<size_t>(height);
  // RGBA/UNSIGNED_BYTE is the one read format GLES always supports.
  std::vector<std::uint8_t> rgba(w * h * 4);
  // With an alignment of 1, rows follow each other without padding whatever was set before; the
  // row arithmetic below counts on exactly w * 4 bytes a row.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  rgb.resize(w * h * 3);
  for (size_t y = 0; y < h; ++y) {
    // GL hands back the bottom row first, so rows are copied in reverse: with h = 3, output row 0
    // comes from source row 2. The alpha byte is dropped.
    const std::uint8_t* src = &rgba[(h - 1 - y) * w * 4];
    std::uint8_t* dst = &rgb[y * w * 3];
    for (size_t x = 0; x < w; ++x) std::memcpy(dst + x * 3, src + x * 4, 3);
  }
}

bool GlesRenderer::WritePng(const std::filesystem::path& file, int width, int height, std::string& error) {
  std::vector<std::uint8_t> rgb;
  ReadPixels(width, height, rgb);
  if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace engine::gles
