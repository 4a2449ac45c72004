#pragma once
// Window test support: an app in a real window on a private X server, a
// screenshot read back as pixels, and scene objects made in a line each.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "XvfbDisplay.h"
#include "engine/App.h"
#include "engine/Render.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace testing_support {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// A PNG read back; At() takes screen pixels with the origin bottom-left.
class Picture {
public:
  explicit Picture(const std::filesystem::path& file);
  bool Loaded() const { return !m_Pixels.empty(); }
  int Width() const { return m_Width; }
  int Height() const { return m_Height; }
  Rgb At(int x, int y) const;
  Rgb At(engine::Vector2 p) const { return At(static_cast<int>(p.x), static_cast<int>(p.y)); }

private:
  std::vector<std::uint8_t> m_Pixels;
  int m_Width = 0;
  int m_Height = 0;
};

// Every window suite shares one X server per test process.
class WindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A 270 × 480 window with an app on it, no scenes, no sound device.
  void OpenApp(engine::sdl::WindowOptions options = {});
  // Runs one frame and returns its screenshot.
  Picture Capture();

  engine::GameObject* AddRenderer(const char* name, const char* mesh, engine::Vector3 position, engine::Vector3 scale,
                                  const char* shader, engine::Color color, int queue = 2000);
  engine::Material& MaterialOf(engine::GameObject& object);

  static std::unique_ptr<XvfbDisplay> s_Display;
  std::filesystem::path m_Folder;
  std::filesystem::path m_AssetRoot = STRADDLE_ASSET_ROOT;  // set before OpenApp for other assets
  engine::sdl::SdlBackend* m_Backend = nullptr;
  std::unique_ptr<engine::App> m_App;
};

// Queues a left-button mouse event (down, up or a held move) for the window,
// at SDL's window coordinates (origin top-left).
void PushLeftMouse(std::uint32_t type, std::uint32_t windowId, int x, int y);

}  // namespace testing_support
