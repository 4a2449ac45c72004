#pragma once
// GlesRenderer: a whole frame on OpenGL ES 3.0, shared by the desktop window
// and the web build: the 3D scene (SceneRenderer), then the UI (UiRenderer).
// Needs a current GLES 3.0 context for its whole life.
//
//   Init                   compiles the programs; false with the reason
//   Render(world, w, h)    draws into the bound framebuffer
//   ReadPixels / WritePng  the frame just drawn, top row first (screenshots)

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/gles/SceneRenderer.h"
#include "engine/platform/gles/UiRenderer.h"

namespace engine {
class World;
}

namespace engine::gles {

class GlesRenderer {
public:
  bool Init(std::string& error);
  void Render(World& world, int width, int height);

  // RGB bytes of the bound framebuffer, top row first.
  static void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgb);
  static bool WritePng(const std::filesystem::path& file, int width, int height, std::string& error);

  int DrawCalls() const { return m_Scene.DrawCalls() + m_Ui.DrawCalls(); }

private:
  SceneRenderer m_Scene;
  UiRenderer m_Ui;
};

}  // namespace engine::gles
