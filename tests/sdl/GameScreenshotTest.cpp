// The real game in a window on a private X server: from the first scene to
// the menu, the bonus choice declined, a tap on the play button, a drag that
// steers, the end ride and the win with its success screen, with a
// screenshot of each moment read back and checked for what a person must see
// there (the track, the character, the texts, the passed look, the reward). Frames run on a fixed step so the run does
// not depend on how fast the machine draws.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <unistd.h>

#include "CommandLine.h"
#include "LayoutCheck.h"
#include "Session.h"
#include "WindowTestSupport.h"
#include "elements/PatternElement.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "player/Player.h"
#include "presentation/ProgressiveColor.h"
#include "screens/BonusView.h"
#include "screens/SuccessView.h"
#include "screens/TutoView.h"

using namespace engine;
using namespace straddle;
using testing_support::Picture;
using testing_support::Rgb;

namespace {

constexpr int c_Width = 270;
constexpr int c_Height = 480;
// A generated level with a ride early on (a ramp); every level ends on the
// end ride and the win.
constexpr int c_Level = 13;

// --- What the pixels show ----------------------------------------------------
//
// A moment is frozen (time scale 0) and drawn twice: as it is, and with one
// thing taken away or repainted. What changed between the two is what that
// thing puts on screen, whatever the level's colours and the light make of it.

bool Differs(const Rgb& a, const Rgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 45;
}

// Pixels that differ between two shots in a screen rectangle (bottom-left origin).
int Changed(const Picture& a, const Picture& b, Rect area) {
  int count = 0;
  const int x0 = std::max(0, static_cast<int>(area.min.x)), x1 = std::min(a.Width(), static_cast<int>(area.max.x));
  const int y0 = std::max(0, static_cast<int>(area.min.y)), y1 = std::min(a.Height(), static_cast<int>(area.max.y));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Differs(a.At(x, y), b.At(x, y))) ++count;
  return count;
}

Rect Around(Vector2 centre, float half) { return {centre - Vector2(half), centre + Vector2(half)}; }
Rect Below(float y) { return {{0.0f, 0.0f}, {static_cast<float>(c_Width), y}}; }

// The texts under root that are drawn and say something.
std::vector<Text*> ShownTexts(const GameObject& root) {
  std::vector<Text*> texts;
  for (Text* text : root.GetComponentsInChildren<Text>())
    if (text->IsActiveAndEnabled() && !text->GetText().empty()) texts.push_back(text);
  return texts;
}

// A screen whose fade-in is over: it takes taps and is drawn at full opacity.
template <class T>
bool FadedIn(const T* screen) {
  return screen && screen->IsVisible() && !screen->m_InTransition;
}

class GameScreenshotTest : public testing_support::WindowTest {
protected:
  void TearDown() override {
    // STRADDLE_SCREENSHOT_DIR keeps the run's shots for a person to look at.
    if (const char* keep = std::getenv("STRADDLE_SCREENSHOT_DIR")) {
      std::error_code error;
      std::filesystem::create_directories(keep, error);
      for (const char* name : {"menu", "jump", "ride", "success"})
        std::filesystem::copy_file(m_Folder / (std::string(name) + ".png"),
                                   std::filesystem::path(keep) / (std::string("game-") + name + ".png"),
                                   std::filesystem::copy_options::overwrite_existing, error);
    }
    WindowTest::TearDown();
  }

  void StartGame() {
    sdl::WindowOptions options;
    options.width = c_Width;
    options.height = c_Height;
    options.pace = false;
    options.vsync = false;
    options.audioDevice = "no-such-device";
    options.fixedStep = 1.0 / 60.0;
    std::string error;
    auto backend = sdl::SdlBackend::Create(options, error);
    ASSERT_TRUE(backend) << error;
    m_Backend = backend.get();
    AppConfig config;
    config.assetRoot = STRADDLE_ASSET_ROOT;
    config.storeFile = m_Folder / "save.db";
    m_App = std::make_unique<App>(config, std::move(backend));
    m_App->Store().SetInt(SaveManager::c_LevelSaveKey, c_Level);
    ASSERT_TRUE(m_App->LoadFirstScene());
  }

  GamePhase Phase() const {
    return FSMManager::Instance() ? FSMManager::Instance()->CurrentPhase() : GamePhase::MAIN_MENU;
  }

  // Frames (steering while the finger is down) until done; false after max.
  bool RunUntil(const std::function<bool()>& done, int max) {
    for (int i = 0; i < max; ++i) {
      if (done()) return true;
      if (m_Steering) Steer();
      m_App->RunFrame();
    }
    return done();
  }

  void Frames(int count) {
    RunUntil([] { return false; }, count);
  }

  Picture Shot(const std::string& name) {
    const auto file = m_Folder / (name + ".png");
    m_Backend->CaptureNextFrame(file);
    m_App->RunFrame();
    EXPECT_EQ(m_Backend->CaptureError(), "") << name;
    return Picture(file);
  }

  // The frozen moment as it is ("<name>.png"), then with change(true)
  // applied ("<name>-without.png"); change(false) puts it back.
  std::pair<Picture, Picture> Compare(const std::string& name, const std::function<void(bool)>& change) {
    Time::SetTimeScale(0.0f);
    Picture as = Shot(name);
    change(true);
    Picture without = Shot(name + "-without");
    change(false);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(as.Loaded() && without.Loaded()) << name;
    return {std::move(as), std::move(without)};
  }

  // Everything drawn that is not the character (the track, the level's pieces).
  static void HideScenery(bool hide) {
    const Transform* player = &Player::Instance()->GetTransform();
    for (Renderer* r : Renderer::EnabledIn(World::Current()))
      if (r->GetTransform().Parent() && !r->GetTransform().IsChildOf(player)) r->SetVisible(!hide);
  }
  static void HideCharacter(bool hide) {
    for (Renderer* r : Player::Instance()->m_Renderers) r->SetVisible(!hide);
  }

  // --- The finger, as SDL events (window pixels, top-left origin) ---
  void PushMouse(Uint32 type, Vector2 at) {
    const int x = static_cast<int>(at.x), y = c_Height - 1 - static_cast<int>(at.y);
    testing_support::PushLeftMouse(type, m_Backend->WindowId(), x, y);
  }

  void Tap(Vector2 at) {
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    m_App->RunFrame();
    PushMouse(SDL_MOUSEBUTTONUP, at);
    m_App->RunFrame();
  }

  // Like the bot: hold the finger and drag it so the right foot reaches the
  // element's target, learning how far a pixel moves the foot.
  void Steer() {
    Player* player = Player::Instance();
    auto* element = player ? dynamic_cast<PatternElement*>(player->CurrentElement()) : nullptr;
    float target = 0.0f;
    if (!player || !player->IsInputting() || !element || !element->BotFootTarget(*player, false, target)) return;
    const float foot = player->GetRightFootPos().x;
    if (!m_Pressed) {
      m_Finger = {c_Width * 0.5f, c_Height * 0.3f};
      PushMouse(SDL_MOUSEBUTTONDOWN, m_Finger);
      m_Pressed = true;
      m_LastFoot = foot;
      m_LastDrag = 0.0f;
      return;
    }
    if (std::fabs(m_LastDrag) > 0.5f && std::fabs(foot - m_LastFoot) > 1e-4f)
      m_UnitsPerPixel = (foot - m_LastFoot) / m_LastDrag;
    float drag = std::clamp((target - foot) * 0.35f / m_UnitsPerPixel, -20.0f, 20.0f);
    if (m_Finger.x + drag < 1.0f || m_Finger.x + drag > c_Width - 2.0f) {
      PushMouse(SDL_MOUSEBUTTONUP, m_Finger);
      m_Pressed = false;
      return;
    }
    m_Finger.x += drag;
    PushMouse(SDL_MOUSEMOTION, m_Finger);
    m_LastFoot = foot;
    m_LastDrag = drag;
  }

  static Vector2 OnScreen(const Vector3& world) {
    const Vector3 p = Camera::Main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  static Transform& Bone(const char* path) {
    Transform* bone = Player::Instance()->GetTransform().Find(path);
    EXPECT_TRUE(bone) << path;
    return bone ? *bone : Player::Instance()->GetTransform();
  }
  static Vector2 HeadOnScreen() { return OnScreen(Bone("Body/Hips/Spine/Chest/Head/Mesh").Position()); }
  static Vector2 FeetOnScreen() { return OnScreen(Player::Instance()->GetRightFootPos()); }

  bool IsOnRide() const {
    // Rides are several element kinds (the end ride, ramps, rails): by name.
    const Player* player = Player::Instance();
    const auto* element = player ? dynamic_cast<const PatternElement*>(player->CurrentElement()) : nullptr;
    return element && std::string(typeid(*element).name()).find("Ride") != std::string::npos;
  }

  bool m_Steering = false;
  bool m_Pressed = false;
  Vector2 m_Finger{0.0f};
  float m_LastFoot = 0.0f;
  float m_LastDrag = 0.0f;
  float m_UnitsPerPixel = 0.02f;
};

TEST_F(GameScreenshotTest, FromTheMenuThroughAJumpAndARideToTheWin) {
  LogCapture quiet;
  StartGame();

  // The menu: the first scene loads the game and, past level 1 with bonuses
  // still to unlock, offers the bonus choice; its "no thanks", tapped where
  // it is on screen, leads to the tap-to-play screen.
  ASSERT_TRUE(RunUntil([] { return FadedIn(BonusView::Instance()); }, 300)) << "no bonus choice in the menu";
  EXPECT_FALSE(TutoView::Instance()->IsVisible()) << "the play prompt under the bonus choice";
  Button* noThanks = BonusView::Instance()->m_NoThanksButton;
  ASSERT_TRUE(noThanks && noThanks->GetComponent<Widget>());
  Tap(noThanks->GetComponent<Widget>()->ScreenRect().Center());
  ASSERT_TRUE(RunUntil([] { return FadedIn(TutoView::Instance()); }, 120)) << "declining did not show the play prompt";
  EXPECT_FALSE(BonusView::Instance()->IsVisible());
  EXPECT_EQ(Phase(), GamePhase::MAIN_MENU);
  Frames(20);
  {
    const auto [menu, noTrack] = Compare("menu", HideScenery);
    // Seen from the front: the first tiles lie between the camera and the character.
    EXPECT_GT(Changed(menu, noTrack, Below(FeetOnScreen().y)), 1500) << "the track below the character";
    const auto [menu2, noCharacter] = Compare("menu-character", HideCharacter);
    EXPECT_GT(Changed(menu2, noCharacter, Around(HeadOnScreen(), 15)), 200) << "the character";
    const std::vector<Text*> texts = ShownTexts(TutoView::Instance()->GetGameObject());
    ASSERT_FALSE(texts.empty());
    const auto [menu3, noText] = Compare("menu-text", [&](bool hide) {
      for (Text* text : texts) text->SetEnabled(!hide);
    });
    int textPixels = 0;
    for (Text* text : texts) textPixels += Changed(menu3, noText, text->GetComponent<Widget>()->ScreenRect());
    EXPECT_GT(textPixels, 150) << "the menu's texts";
  }

  // The tap on the play button starts the run.
  Button* play = TutoView::Instance()->m_PlayButton;
  ASSERT_TRUE(play && play->GetComponent<Widget>());
  Tap(play->GetComponent<Widget>()->ScreenRect().Center());
  ASSERT_TRUE(RunUntil([&] { return Phase() == GamePhase::GAME; }, 120)) << "the tap did not start the run";

  // The drag steers: the right foot moves.
  m_Steering = true;
  const float footBefore = Player::Instance()->GetRightFootPos().x;
  ASSERT_TRUE(RunUntil([&] { return std::fabs(Player::Instance()->GetRightFootPos().x - footBefore) > 0.3f; }, 240))
      << "the drag did not move the foot";

  // Mid-air over the track.
  ASSERT_TRUE(RunUntil([] { return Player::Instance()->GetTransform().Position().y > 2.0f; }, 300));
  {
    const auto [jump, noTrack] = Compare("jump", HideScenery);
    EXPECT_GT(Changed(jump, noTrack, Below(FeetOnScreen().y)), 1500) << "the tiles below the jump";
    const auto [jump2, noCharacter] = Compare("jump-character", HideCharacter);
    EXPECT_GT(Changed(jump2, noCharacter, Around(HeadOnScreen(), 12)), 150) << "the character in the air";
  }

  // A ride: the track behind the player has the passed look, ahead not yet.
  ASSERT_TRUE(RunUntil([&] { return IsOnRide() || Phase() != GamePhase::GAME; }, 1800));
  ASSERT_TRUE(IsOnRide()) << "the run ended before a ride: " << GamePhaseName(Phase());
  const std::vector<ProgressiveColor*> track =
      Player::Instance()->CurrentElement()->GetGameObject().GetComponentsInChildren<ProgressiveColor>();
  ASSERT_FALSE(track.empty()) << "a ride without a passed look";
  const float rideStart = Player::Instance()->GetTransform().Position().z;
  const Material& boundary = *track.front()->m_Materials.front();
  ASSERT_TRUE(RunUntil(
      [&] { return boundary.GetFloat(ProgressiveColor::c_ZPositionProperty, -1e30f) > rideStart + 12.0f; }, 600));
  {
    // Without a passed colour of its own, the passed track looks like the rest.
    std::vector<std::pair<Material*, Color>> passed;
    for (ProgressiveColor* piece : track)
      for (Material* m : piece->m_Materials) passed.emplace_back(m, m->GetColor("_PassedColor"));
    const auto [ride, unpassed] = Compare("ride", [&](bool plain) {
      for (auto& [m, colour] : passed) m->SetColor("_PassedColor", plain ? m->GetColor("_Color") : colour);
    });
    const Vector2 feet = FeetOnScreen(), head = HeadOnScreen();
    EXPECT_GT(Changed(ride, unpassed, {{feet.x - 60.0f, 0.0f}, {feet.x + 30.0f, feet.y - 4.0f}}), 1500)
        << "the passed look behind";
    EXPECT_LT(
        Changed(ride, unpassed, {{0.0f, head.y + 15.0f}, {static_cast<float>(c_Width), static_cast<float>(c_Height)}}),
        20)
        << "the passed look ahead of the player";
  }

  // The win: the end framing with the character on the end platform, and a
  // second later the success screen with the reward and the way on, once its
  // fade and the multiplier's count-up are over.
  ASSERT_TRUE(RunUntil([&] { return Phase() != GamePhase::GAME; }, 1800));
  ASSERT_EQ(Phase(), GamePhase::SUCCESS);
  m_Steering = false;
  SuccessView* screen = SuccessView::Instance();
  ASSERT_TRUE(RunUntil([&] { return FadedIn(screen) && !screen->m_Multiplier->GetGameObject().ActiveSelf(); }, 360))
      << "no success screen";
  ASSERT_GT(screen->m_LevelReward, 0) << "a run that collected nothing shows no reward";
  ASSERT_TRUE(screen->m_Container->ActiveInHierarchy());
  EXPECT_EQ(screen->m_Reward->GetText(), "+" + std::to_string(screen->m_FinalReward));
  {
    const auto [success, noTrack] = Compare("success", HideScenery);
    EXPECT_GT(Changed(success, noTrack, Below(FeetOnScreen().y)), 3000) << "the end platform under the winner";
    const auto [success2, noCharacter] = Compare("success-character", HideCharacter);
    EXPECT_GT(Changed(success2, noCharacter, Around(HeadOnScreen(), 15)), 200) << "the winner";
    // Each text of the screen draws on its own: the continue label, the
    // reward and the tripling button's caption among them.
    const std::vector<Text*> texts = ShownTexts(screen->GetGameObject());
    for (const Text* needed : {screen->m_ContinueLabel, screen->m_Reward})
      EXPECT_NE(std::find(texts.begin(), texts.end(), needed), texts.end()) << needed->GetText() << " is not drawn";
    for (Text* text : texts) {
      const auto [shown, noText] = Compare("success-text", [&](bool hide) { text->SetEnabled(!hide); });
      EXPECT_GT(Changed(shown, noText, text->GetComponent<Widget>()->ScreenRect()), 40) << text->GetText();
    }
  }
}

// With no window at all, the headless run still draws its screenshot off screen.
TEST(HeadlessScreenshotTest, TheCommandDrawsTheLastFrameOffScreenOrSaysWhyNot) {
  LogCapture quiet;  // the game's own log lines, so stderr holds only the command's
  const auto folder = std::filesystem::temp_directory_path() / ("straddle-headless-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string store = (folder / "save.db").string();
  const auto shot = folder / "menu.png";
  // The picture has the size the screens were laid out for: the headless
  // phone screen, or the one --window asks for.
  struct Size {
    const char* window;
    int width, height;
  };
  for (const Size& size : {Size{nullptr, 1080, 1920}, Size{"540x960", 540, 960}, Size{"1080x1920", 1080, 1920},
                           Size{"600x800", 600, 800}}) {
    SCOPED_TRACE(size.window ? size.window : "no --window");
    std::vector<std::string> args = {"--headless", "--frames", "30", "--screenshot", shot.string(), "--store", store};
    if (size.window) args.insert(args.end(), {"--window", size.window});
    ASSERT_EQ(straddle::RunHeadless(straddle::CommandLine::Parse(args)), 0);
    const Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), size.width);
    EXPECT_EQ(picture.Height(), size.height);
    EXPECT_EQ(Screen::Width(), size.width);
    EXPECT_EQ(Screen::Height(), size.height);
    // Drawn, not blank: the sky's top is not its horizon.
    const Rgb top = picture.At(picture.Width() / 2, picture.Height() - 2), low = picture.At(2, picture.Height() / 2);
    EXPECT_GT(std::abs(top.r - low.r) + std::abs(top.b - low.b), 20);
  }

  testing::internal::CaptureStderr();
  const int code = straddle::RunHeadless(straddle::CommandLine::Parse(
      {"--headless", "--screenshot", (folder / "no-such-folder" / "x.png").string(), "--store", store}));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_EQ(err.rfind("straddle: screenshot: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

// The layout check draws the states it was asked for, one picture per phone
// shape at the width of --window, and nothing else.
TEST(LayoutCheckScreenshotTest, EachShapeOfTheChosenStateIsDrawnAtItsSize) {
  LogCapture quiet;
  const auto folder = std::filesystem::temp_directory_path() / ("straddle-layout-shots-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  ASSERT_EQ(straddle::RunLayoutCheck(
                straddle::CommandLine::Parse({"--check-layout", "--window", "540x960", "--only",
                                              "chest, before opening", "--screenshots", folder.string()})),
            0);
  struct Shot {
    const char* file;
    int height;
  };
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 4);
  for (const Shot& shot : {Shot{"chest-before-opening-9-16.png", 960}, Shot{"chest-before-opening-9-19-5.png", 1170},
                           Shot{"chest-before-opening-9-21.png", 1260}, Shot{"chest-before-opening-3-4.png", 720}}) {
    SCOPED_TRACE(shot.file);
    const Picture picture(folder / shot.file);
    ASSERT_TRUE(picture.Loaded());
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), shot.height);
  }
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

}  // namespace
