// The countdown's sounds: a beep once each number has popped in, and the go
// sound with "Go!", before the game starts.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "rewards/BonusManager.h"
#include "screens/CountdownView.h"
#include "support/AudioRecorder.h"

using namespace straddle;

namespace {

// Shows a countdown from 3 in the scene and listens until the phase turns to GAME. After each step
// the poll drains the sounds not yet seen from the recorder, pairing each clip with the text on
// screen. The same poll checks the text's scale. The scene supplies the phase machine and the
// canvas, so it must be loaded and stepped before the view is used.
TEST(CountdownSoundTest, EachNumberBeepsOnceItHasPoppedInAndGoHasItsOwnSound) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  driver.GetWorld().RegisterScene("Game", [](World& world) {
    Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
    Instantiate(Assets::Current().LoadTemplate("Input/InputManager"));
    world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
    Instantiate(Assets::Current().LoadTemplate("Screens/Canvas"));
  });
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.Step();
  testing_support::AudioRecorder audio;
  CountdownView& countdown = *CountdownView::Instance();
  countdown.m_SecondCount = 3;
  countdown.Show();

  // (text shown, clip) for every sound, and whether its pop-in had ended.
  std::vector<std::pair<std::string, std::string>> heard;
  bool poppedIn = true;
  ASSERT_TRUE(driver.StepUntil(
      [&] {
        // The size of heard is the index of the next unread sound, so none is skipped or taken
        // twice.
        while (heard.size() < audio.Played().size()) {
          heard.emplace_back(countdown.m_CountdownText->GetText(), audio.Played()[heard.size()].clip);
          poppedIn = poppedIn && countdown.m_CountdownText->GetTransform().LocalScale().x == 1.0f;
        }
        // Read after the drain, so sounds from the last step still count.
        return FSMManager::Instance()->CurrentPhase() == GamePhase::GAME;
      },
      600));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"3", "Countdown"}, {"2", "Countdown"}, {"1", "Countdown"}, {"Go!", "Go"}};
  EXPECT_EQ(heard, expected);
  // The flag starts true and would pass with no sound at all; the list comparison above rules that
  // out.
  EXPECT_TRUE(poppedIn);
}

}  // namespace
