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
  bool Init(std::string& _Error);
  void Render(World& _World, int _Width, int _Height);

  // RGB bytes of the bound framebuffer, top row first.
  static void ReadPixels(int _Width, int _Height, std::vector<std::uint8_t>& _Rgb);
  static bool WritePng(const std::filesystem::path& _File, int _Width, int _Height, std::string& _Error);

  int DrawCalls() const { return m_Scene.DrawCalls() + m_Ui.DrawCalls(); }

private:
  SceneRenderer m_Scene;
  UiRenderer m_Ui;
};

}  // namespace engine::gles
