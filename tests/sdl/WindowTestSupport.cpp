/*
 * Gives window tests an X server per suite, a scratch folder per test and an app that owns its SDL
 * backend. OpenApp moves the backend into the App and keeps a raw pointer, so m_Backend is for use
 * only while m_App lives. Capture, AddRenderer and MaterialOf act on that app's frame or objects
 * and need OpenApp first. A captured frame travels through a PNG in the scratch folder, which
 * Picture decodes to RGB bytes.
 */
#include "WindowTestSupport.h"

#include <stb/stb_image.h>

#include <unistd.h>

#include <cstdlib>

#include <SDL.h>

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace testing_support {

std::unique_ptr<XvfbDisplay> WindowTest::s_Display;

Picture::Picture(const std::filesystem::path& file) {
  int channels = 0;
  // The final 3 makes stb convert to three channels whatever the file holds, so the buffer is
  // width * height * 3 bytes. On failure m_Pixels stays empty and Loaded() is false.
  unsigned char* data = stbi_load(file.string().c_str(), &m_Width, &m_Height, &channels, 3);
  if (!data) return;
  m_Pixels.assign(data, data + static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height) * 3);
  stbi_image_free(data);
}

Rgb Picture::At(int x, int y) const {
  // Outside the picture the result is -1 in each channel, which no decoded pixel can equal.
  if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) return {-1, -1, -1};
  // Rows are stored top first, so y is flipped: in a 270 × 480 picture, (0, 0) is row 479 and
  // starts at byte 479 * 270 * 3 = 387990.
  const size_t at = (static_cast<size_t>(m_Height - 1 - y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 3;
  return {m_Pixels[at], m_Pixels[at + 1], m_Pixels[at + 2]};
}

void WindowTest::SetUpTestSuite() {
  if (!s_Display) s_Display = std::make_unique<XvfbDisplay>();
}

void WindowTest::TearDownTestSuite() { s_Display.reset(); }

void WindowTest::SetUp() {
  ASSERT_TRUE(s_Display && s_Display->Running()) << (s_Display ? s_Display->Error() : "no display");
  // The process id keeps test processes that run side by side out of each other's folder.
  m_Folder = std::filesystem::temp_directory_path() / ("straddle-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(m_Folder);
}

void WindowTest::TearDown() {
  // The app goes first, so that its window closes while the X server still runs and before its
  // folder is deleted.
  m_App.reset();
  std::error_code error;
  // STRADDLE_SCREENSHOT_DIR keeps each test's last frame for a person to look at.
  if (const char* keep = std::getenv("STRADDLE_SCREENSHOT_DIR");
      keep && std::filesystem::exists(m_Folder / "frame.png")) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::create_directories(keep, error);
    std::filesystem::copy_file(m_Folder / "frame.png",
                               std::filesystem::path(keep) / (std::string(info->name()) + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
  std::filesystem::remove_all(m_Folder, error);
}

void WindowTest::OpenApp(sdl::WindowOptions options) {
  // These four settings replace whatever the caller passed; the audio device is replaced only when
  // left empty.
  options.width = 270;
  options.height = 480;
  options.pace = false;
  options.vsync = false;
  if (options.audioDevice.empty()) options.audioDevice = "no-such-device";
  std::string error;
  auto backend = sdl::SdlBackend::Create(options, error);
  ASSERT_TRUE(backend) << error;
  // Taken before the move below, which leaves the local pointer empty.
  m_Backend = backend.get();
  AppConfig config;
  config.assetRoot = m_AssetRoot;
  config.loadBuildScenes = false;
  m_App = std::make_unique<App>(config, std::move(backend));
  // The X server's own events for the new window (map, focus, the pointer
  // entering) would interleave with a test's scripted ones: let them pass.
  for (int i = 0; i < 5; ++i) {
    SDL_Delay(5);
    m_App->RunFrame();
  }
}

Picture WindowTest::Capture() {
  const auto file = m_Folder / "frame.png";
  // The request must precede the frame, since it applies to the next one drawn.
  m_Backend->CaptureNextFrame(file);
  m_App->RunFrame();
  EXPECT_EQ(m_Backend->CaptureError(), "");
  return Picture(file);
}

GameObject* WindowTest::AddRenderer(const char* name, const char* mesh, Vector3 position, Vector3 scale,
                                    const char* shader, Color color, int queue) {
  GameObject* object = m_App->GetWorld().CreateGameObject(name);
  object->GetTransform().SetPosition(position);
  object->GetTransform().SetLocalScale(scale);
  auto* renderer = object->AddComponent<Renderer>();
  renderer->SetMesh(mesh);
  Material* material = renderer->GetMaterial(0);
  material->SetShader(shader);
  material->SetColor("_Color", color);
  material->SetRenderQueue(queue);
  return object;
}

Material& WindowTest::MaterialOf(GameObject& object) { return *object.GetComponent<Renderer>()->GetMaterial(0); }

void PushLeftMouse(std::uint32_t type, std::uint32_t windowId, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    // In SDL's field order: mouse 0, left button held, the position, then no relative movement.
    e.motion = {type, SDL_GetTicks(), windowId, 0, SDL_BUTTON_LMASK, x, y, 0, 0};
  } else {
    e.button.type = type;
    e.button.windowID = windowId;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
  }
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

}  // namespace testing_support
