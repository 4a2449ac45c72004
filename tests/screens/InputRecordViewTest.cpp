// The input recorder's overlay: which buttons it offers in each state, that
// its buttons start the game and drive the recorder, and that a player's
// build never shows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "input/InputManager.h"
#include "input/InputRecordManager.h"
#include "input/InputRecordSave.h"
#include "screens/InputRecordView.h"

using namespace straddle;

namespace {

// Which of record, stop and replay are shown.
struct Shown {
  bool record, stop, replay;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "{record " << shown.record << ", stop " << shown.stop << ", replay " << shown.replay << "}";
}

// The phase machine, the touch hub, the recorder and the authored overlay on
// a canvas.
class InputRecordViewTest : public ::testing::Test {
protected:
  explicit InputRecordViewTest(bool development = true) {
    InputRecordView::s_Development = development;
    m_Driver.GetWorld().RegisterScene("Overlay", [](World& world) {
      world.CreateGameObject("FSMManager")->AddComponent<FSMManager>();
      world.CreateGameObject("InputManager")->AddComponent<InputManager>();
      world.CreateGameObject("InputRecordManager")->AddComponent<InputRecordManager>();
      GameObject* canvas = world.CreateGameObject("Canvas");
      canvas->AddComponent<Canvas>();
      Instantiate(Assets::Current().LoadTemplate("Screens/InputRecordView"), &canvas->GetTransform());
    });
    FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase, GamePhase newValue) { m_Phases.push_back(newValue); });
  }
  ~InputRecordViewTest() override {
    FSMManager::onGamePhaseChanged.Remove(this);
    InputRecordView::s_Development = false;
  }

  // The scene, its first frame and the overlay's fade.
  void Load() {
    ASSERT_TRUE(m_Driver.LoadScene("Overlay"));
    ASSERT_NE(InputRecordView::Instance(), nullptr) << "the authored overlay did not build";
    InputManager::Instance()->OnTouchDown.Add(this, [this] { ++m_TouchDowns; });
    m_Driver.StepSeconds(0.5);
    m_Phases.clear();
  }

  InputRecordView& view() { return *InputRecordView::Instance(); }
  InputRecordManager& recorder() { return *InputRecordManager::Instance(); }
  Shown Buttons() {
    auto shown = [](Button* button) { return button->GetGameObject().ActiveInHierarchy(); };
    return {shown(view().m_RecordObj), shown(view().m_StopObj), shown(view().m_ReplayObj)};
  }
  // A finger's tap on the middle of a button, through the UI.
  void Tap(Button* button) { m_Driver.Tap(button->GetGameObject().GetComponent<Widget>()->ScreenRect().Center()); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  std::vector<GamePhase> m_Phases;
  int m_TouchDowns = 0;
};

TEST_F(InputRecordViewTest, TheButtonsFollowTheRecordersStateAndTheStoredRecording) {
  Load();
  EXPECT_TRUE(view().IsVisible());
  EXPECT_EQ(Buttons(), (Shown{true, false, false}));  // nothing stored: no replay

  Tap(view().m_RecordObj);
  EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::GAME});
  EXPECT_EQ(recorder().m_RecordState, ERecordState::RECORD);
  EXPECT_EQ(Buttons(), (Shown{false, true, false}));
  EXPECT_EQ(m_TouchDowns, 0);  // the tap on the button belongs to the UI
  EXPECT_TRUE(recorder().m_InputSnapshots.empty());

  m_Driver.Drag({540, 900}, {700, 900}, 5);
  Tap(view().m_StopObj);
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
  EXPECT_EQ(InputRecordSave::GetReplay().size(), 8u);
  EXPECT_EQ(Buttons(), (Shown{true, false, true}));

  m_Phases.clear();
  Tap(view().m_ReplayObj);
  EXPECT_EQ(m_Phases, std::vector<GamePhase>{GamePhase::GAME});
  EXPECT_EQ(recorder().m_RecordState, ERecordState::REPLAY);
  EXPECT_EQ(Buttons(), (Shown{false, false, false}));

  m_Driver.StepSeconds(1.0);  // the replay ends and refreshes the overlay
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
  EXPECT_EQ(Buttons(), (Shown{true, false, true}));
}

TEST_F(InputRecordViewTest, ReplayIsOfferedWhenTheKeyExistsEvenWithAnEmptyRecording) {
  m_Driver.GetApp().Store().SetString(InputRecordSave::c_KeyInputSave, "");
  Load();
  EXPECT_EQ(Buttons(), (Shown{true, false, true}));
  view().Replay();
  m_Driver.Step();
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
  EXPECT_TRUE(InputManager::Instance()->m_InputEnabled);
  EXPECT_EQ(Buttons(), (Shown{true, false, true}));
}

class InputRecordViewPlayerBuildTest : public InputRecordViewTest {
protected:
  InputRecordViewPlayerBuildTest() : InputRecordViewTest(false) {}
};

// Hidden means out of the way too: a press where its record button sits is
// the game's, and starts nothing.
TEST_F(InputRecordViewPlayerBuildTest, OutsideDevelopmentTheOverlayStaysHiddenAndTouchesGoToTheGame) {
  Load();
  EXPECT_FALSE(view().IsVisible());
  EXPECT_EQ(view().m_Group->Alpha(), 0.0f);
  EXPECT_FALSE(view().m_Group->BlocksRaycasts());

  Tap(view().m_RecordObj);
  EXPECT_EQ(m_TouchDowns, 1);
  EXPECT_TRUE(m_Phases.empty());
  EXPECT_EQ(recorder().m_RecordState, ERecordState::NONE);
}

TEST(InputRecordViewInGameTest, TheGameSceneHoldsOneOverlayHiddenForPlayers) {
  InputRecordView::s_Development = false;
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT}};
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.StepSeconds(0.5);
  ASSERT_EQ(driver.GetWorld().CountObjectsOfType<InputRecordView>(), 1);
  EXPECT_FALSE(InputRecordView::Instance()->IsVisible());
  ASSERT_NE(InputRecordManager::Instance(), nullptr);
  EXPECT_EQ(InputRecordManager::Instance()->m_InputManager.Get(), InputManager::Instance());
}

}  // namespace
