// The window as the game meets it: pointer drags and focus reach the frame
// loop, resizes reach Screen, a missing display or sound device is a line,
// and the straddle command writes its screenshot.

#include <gtest/gtest.h>

#include <SDL.h>

#include "CommandLine.h"
#include "Session.h"
#include "WindowTestSupport.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"

using namespace engine;
using testing_support::Picture;

namespace {

// Drives a real SDL window with queued events and checks what the engine reports after the frames
// that follow. The fixture tests that touch m_Backend or m_App call OpenApp first, because both
// are null until then. Pushed events wait in SDL's queue until a frame runs, so expectations come
// after RunFrame or Run and not straight after the push. The screenshot test lets RunWindow build
// its own window instead, and the two plain tests at the end need neither the fixture nor its X
// server.
class WindowSessionTest : public testing_support::WindowTest {
protected:
  void PushMouse(Uint32 type, int x, int y) { testing_support::PushLeftMouse(type, m_Backend->WindowId(), x, y); }
  void PushWindowEvent(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = m_Backend->WindowId();
    e.window.event = static_cast<Uint8>(event);
    // A failed ASSERT_EQ returns from this helper only; the calling test carries on.
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
};

TEST_F(WindowSessionTest, AScriptedDragReachesInputWithTheOriginAtTheBottomLeft) {
  OpenApp();
  PushMouse(SDL_MOUSEBUTTONDOWN, 40, 400);
  m_App->RunFrame();
  EXPECT_TRUE(Input::GetPointerDown());
  // SDL counts y from the top and Input from the bottom: in a window 480 high, 400 becomes 479 -
  // 400 = 79, and 380 further down becomes 99.
  EXPECT_EQ(Input::PointerPosition(), Vector2(40, 79));
  PushMouse(SDL_MOUSEMOTION, 120, 400);
  m_App->RunFrame();
  EXPECT_TRUE(Input::GetPointer());
  EXPECT_FALSE(Input::GetPointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vector2(120, 79));
  PushMouse(SDL_MOUSEMOTION, 200, 380);
  // Move and release land in the same frame, so the release has to be reported together with the
  // newest position.
  PushMouse(SDL_MOUSEBUTTONUP, 200, 380);
  m_App->RunFrame();
  EXPECT_TRUE(Input::GetPointerUp());
  EXPECT_EQ(Input::PointerPosition(), Vector2(200, 99));
  m_App->RunFrame();
  EXPECT_FALSE(Input::GetPointer());
}

TEST_F(WindowSessionTest, FocusPausesTheAppAndCloseQuitsIt) {
  OpenApp();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  m_App->RunFrame();
  EXPECT_TRUE(m_App->IsPaused());
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  m_App->RunFrame();
  EXPECT_FALSE(m_App->IsPaused());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  m_App->Run();  // returns only because the close arrived
  EXPECT_TRUE(m_App->IsQuitting());
}

TEST_F(WindowSessionTest, AResizedWindowResizesTheScreenAndTheFrame) {
  OpenApp();
  EXPECT_EQ(Screen::Width(), 270);
  EXPECT_EQ(Screen::Height(), 480);
  SDL_SetWindowSize(SDL_GetWindowFromID(m_Backend->WindowId()), 300, 400);
  // The X server applies a resize asynchronously, so this polls for up to 50 rounds with 10 ms
  // pauses and stops once the width arrives. If it does not, the expectations below fail instead
  // of the test hanging.
  for (int i = 0; i < 50 && Screen::Width() != 300; ++i) {
    SDL_Delay(10);
    m_App->RunFrame();
  }
  EXPECT_EQ(Screen::Width(), 300);
  EXPECT_EQ(Screen::Height(), 400);
  const Picture p = Capture();
  EXPECT_EQ(p.Width(), 300);
  EXPECT_EQ(p.Height(), 400);
}

TEST_F(WindowSessionTest, WithoutASoundDeviceSourcesPlaySilently) {
  LogCapture log;
  OpenApp();  // asks for a device that does not exist
  EXPECT_FALSE(m_Backend->HasAudio());
  EXPECT_EQ(log.Count("audio: "), 1);
  // 8000 mono samples at 8000 Hz last one second, so the source must still count as playing one
  // frame later.
  auto clip = std::make_shared<AudioClip>("beep", 1, 8000, std::vector<std::int16_t>(8000, 1000));
  auto* source = m_App->GetWorld().CreateGameObject("Speaker")->AddComponent<AudioSource>();
  source->SetClip(clip);
  source->Play();
  source->PlayOneShot(clip);
  m_App->RunFrame();
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(WindowSessionTest, TheCommandWritesTheFrameAfterNFramesAsPng) {
  const auto shot = m_Folder / "menu.png";
  // Picture and store both go into the fixture's folder, which TearDown removes.
  auto line = straddle::CommandLine::Parse({"--window", "180x320", "--frames", "3", "--screenshot", shot.string(),
                                            "--store", (m_Folder / "save.db").string()});
  ASSERT_EQ(line.error, "");
  ASSERT_EQ(straddle::RunWindow(line), 0);
  const Picture p(shot);
  ASSERT_TRUE(p.Loaded());
  EXPECT_EQ(p.Width(), 180);
  EXPECT_EQ(p.Height(), 320);
}

TEST(WindowWithoutDisplayTest, SaysSoInOneLineAndFails) {
  const char* display = std::getenv("DISPLAY");
  // Copied before the unsetenv, because the pointer from getenv need not stay valid once the
  // variable is removed.
  const std::string saved = display ? display : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  std::string why;
  EXPECT_FALSE(sdl::SdlBackend::Available(why));
  EXPECT_NE(why.find("DISPLAY"), std::string::npos) << why;
  testing::internal::CaptureStderr();
  const int code = straddle::RunWindow(straddle::CommandLine::Parse({"--frames", "1"}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err, "straddle: no display: " + why + "\n");
  if (display) setenv("DISPLAY", saved.c_str(), 1);
}

TEST(WindowCommandLineTest, WindowSizesAndScreenshots) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
    bool ok;
  } cases[] = {
      {{"--window", "540x960"}, 540, 960, true}, {{"--window", "1080x1920", "--screenshot", "a.png"}, 1080, 1920, true},
      {{"--window", "540"}, 0, 0, false},        {{"--window", "x960"}, 0, 0, false},
      {{"--window", "10x10"}, 0, 0, false},      {{"--window", "540x960px"}, 0, 0, false},
      {{"--screenshot"}, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto line = straddle::CommandLine::Parse(c.args);
    EXPECT_EQ(line.error.empty(), c.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    // Rows that must be refused carry 0 as width and height; those zeros are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(line.windowWidth, c.width);
    EXPECT_EQ(line.windowHeight, c.height);
  }
  EXPECT_EQ(straddle::CommandLine::Parse({"--screenshot", "a.png"}).screenshot, "a.png");
}

}  // namespace
