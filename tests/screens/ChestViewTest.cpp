// The chest screen in the game scene: chests under the camera, prizes in the
// order of opening whichever chest is tapped, the buttons locked while a
// chest opens, the ad gate for later openings, the chance panel's cycle and
// leaving.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "presentation/MainCamera.h"
#include "rewards/BonusManager.h"
#include "rewards/Chest.h"
#include "rewards/ChestCard.h"
#include "rewards/ChestReward.h"
#include "screens/ChestButton.h"
#include "screens/ChestView.h"
#include "services/AdsManager.h"
#include "services/MediationSdk.h"
#include "services/QLBootstrapper.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"
#include "support/TempDir.h"

using namespace straddle;
using Json = nlohmann::json;

namespace {

// A prize that notes when it is earned and is granted when the test says so.
class HeldReward : public ChestReward {
public:
  HeldReward(std::string desc, std::vector<std::string>& earned) : m_Earned(earned) { Init("white", std::move(desc)); }
  void Earn(std::function<void()> onEnded) override {
    m_Earned.push_back(m_Desc);
    m_OnEnded = std::move(onEnded);
  }
  void Grant() {
    auto onEnded = std::move(m_OnEnded);
    m_OnEnded = nullptr;
    if (onEnded) onEnded();
  }

private:
  std::vector<std::string>& m_Earned;
  std::function<void()> m_OnEnded;
};

enum class Publisher { NONE, ADS_READY, NO_FILL };

// The game scene at a chest level, in CHEST, optionally with the publisher
// root on the simulated network.
class ChestViewTest : public ::testing::Test {
protected:
  // The driver goes first, while the environment it was started with still stands. A test may also
  // call this itself between two Starts: a second call finds no driver and puts back the same
  // environment.
  void TearDown() override {
    m_Driver.reset();
    // An empty optional means the variable was not set, so it is removed again instead of being
    // left as an empty string.
    if (m_OldConfigHome)
      setenv("XDG_CONFIG_HOME", m_OldConfigHome->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  void Start(Publisher publisher = Publisher::NONE) {
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) m_OldConfigHome = home;
    setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
    for (const char* variable :
         {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
      unsetenv(variable);
    Json settings = {{"sdk_key", "TEST_" + std::string(76, 'k') + "-key_"},
                     {"api_base_url", "http://127.0.0.1:9/api/v"},
                     {"test_ads",
                      {{"loadLatency", 0.1},
                       {"initLatency", 0.0},
                       {"adDuration", 1.0},
                       {"fillRate", publisher == Publisher::NO_FILL ? 0.0 : 1.0}}}};
    m_Dir.Write("config/straddle/services.json", settings.dump());
    m_Driver =
        std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false});
    if (publisher != Publisher::NONE) QLBootstrapper::ExecuteQLManager();
    m_Driver->GetApp().Store().SetInt(SaveManager::c_LevelSaveKey, 3);
    m_Driver->GetWorld().RegisterScene("Game", [](World& world) { Template::BuildScene(world, "Scenes/Game"); });
    ASSERT_TRUE(m_Driver->LoadScene("Game"));
    m_Driver->Step(2);
    FSMManager::Instance()->ChangePhase(GamePhase::CHEST);
    m_View = ChestView::Instance();
    ASSERT_NE(m_View, nullptr);
    ASSERT_TRUE(m_View->IsVisible());
    m_Driver->StepSeconds(0.5);  // the fade-in
  }

  // Replaces the prizes the level manager handed over by held ones, "A", "B", "C".
  void HoldRewards() {
    // The view and m_Held share the same objects, so Grant on m_Held[0] completes the very prize
    // the view is waiting for. The index is the order of opening: 0 is "A", whichever chest was
    // tapped first.
    std::vector<std::shared_ptr<ChestReward>> rewards;
    for (const char* desc : {"A", "B", "C"}) {
      m_Held.push_back(std::make_shared<HeldReward>(desc, m_Earned));
      rewards.push_back(m_Held.back());
    }
    m_View->SetRewards(rewards);
  }

  void Tap(Button& button) { m_Driver->Tap(button.GetComponent<Widget>()->ScreenRect().Center()); }
  void TapChest(int index) { Tap(*m_View->m_Buttons[index]->m_Button); }
  // Steps until the chest's opening has run to its completion.
  bool StepUntilEarned(size_t count) {
    return m_Driver->StepUntil([&] { return m_Earned.size() >= count; }, 60 * 10);
  }
  bool Shown(int index) const { return m_View->m_Buttons[index]->GetGameObject().ActiveSelf(); }
  bool Interactable(int index) const { return m_View->m_Buttons[index]->m_Button->Interactable(); }
  bool VideoMode(int index) const {
    const ChestButton& button = *m_View->m_Buttons[index];
    return button.m_Video->ActiveSelf() && !button.m_OpenText->ActiveSelf();
  }
  AdsManager& Ads() { return *QLManager::instance->adsManager; }

  testing_support::TempDir m_Dir;
  std::optional<std::string> m_OldConfigHome;
  std::unique_ptr<HeadlessDriver> m_Driver;
  ChestView* m_View = nullptr;
  std::vector<std::shared_ptr<HeldReward>> m_Held;
  std::vector<std::string> m_Earned;
};

TEST_F(ChestViewTest, ThreeChestsStandUnderTheCameraAndEveryButtonStartsFree) {
  Start();
  ASSERT_EQ(m_View->m_Chests.size(), 3u);
  Transform& camera = MainCamera::Instance()->GetTransform();
  for (int i = 0; i < 3; ++i) {
    const Transform& chest = m_View->m_Chests[i]->GetTransform();
    EXPECT_EQ(chest.Parent(), &camera) << i;
    EXPECT_EQ(chest.LocalPosition(), m_View->m_ChestOffsets[i]) << i;
    EXPECT_TRUE(Shown(i) && Interactable(i) && !VideoMode(i)) << i;
  }
  EXPECT_EQ(m_View->m_StepIndex, 0);
}

TEST_F(ChestViewTest, PrizesFollowTheOrderOfOpeningNotTheChest) {
  Start();
  HoldRewards();
  TapChest(2);
  // The index moves on with the tap itself, before the prize is earned.
  EXPECT_EQ(m_View->m_StepIndex, 1);
  ASSERT_TRUE(StepUntilEarned(1));
  // Without this grant the other buttons would stay locked and the next tap would open nothing.
  m_Held[0]->Grant();
  TapChest(0);
  ASSERT_TRUE(StepUntilEarned(2));
  EXPECT_EQ(m_Earned, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(m_View->m_Chests[2]->m_Card->m_RewardText->GetText(), "A");
  EXPECT_EQ(m_View->m_Chests[0]->m_Card->m_RewardText->GetText(), "B");
}

TEST_F(ChestViewTest, AnOpeningLocksEveryButtonUntilItsPrizeIsGrantedThenTheRestAskForAnAd) {
  Start();
  HoldRewards();
  TapChest(1);
  EXPECT_FALSE(Shown(1));
  for (int i : {0, 2}) EXPECT_FALSE(Interactable(i)) << i;
  // A tap on a locked chest opens nothing.
  TapChest(0);
  EXPECT_EQ(m_View->m_StepIndex, 1);
  ASSERT_TRUE(StepUntilEarned(1));
  // Thirty more steps show that the lock waits for the grant and does not run out with time.
  m_Driver->Step(30);
  for (int i : {0, 2}) EXPECT_FALSE(Interactable(i)) << "before the prize is granted: " << i;
  m_Held[0]->Grant();
  // No step lies between the grant and these checks, so the unlocking happens within the callback.
  for (int i : {0, 2}) {
    EXPECT_TRUE(Interactable(i)) << i;
    EXPECT_TRUE(VideoMode(i)) << i;
  }
  EXPECT_FALSE(Shown(1));
}

TEST_F(ChestViewTest, WithoutThePublisherRootEveryChestOpensFreeAndTheLeaveButtonReadsContinue) {
  Start(Publisher::NONE);
  HoldRewards();
  const std::string firstLabel = m_View->m_ContinueText->GetText();
  EXPECT_NE(firstLabel, "Continue");
  // The label is checked before each tap, so it must keep its first text through two grants and
  // change only after the third.
  for (int opened = 0; opened < 3; ++opened) {
    EXPECT_EQ(m_View->m_ContinueText->GetText(), firstLabel);
    TapChest(opened);
    ASSERT_TRUE(StepUntilEarned(opened + 1));
    m_Held[opened]->Grant();
  }
  EXPECT_EQ(m_Earned, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(m_View->m_ContinueText->GetText(), "Continue");
}

TEST_F(ChestViewTest, LaterChestsOpenOnlyAfterARewardedAdWatchedToTheEnd) {
  struct Case {
    const char* name;
    Publisher publisher;
    bool closeEarly;
    bool opens;
  };
  for (const Case& c : {Case{"watched", Publisher::ADS_READY, false, true},
                        Case{"closed before the reward", Publisher::ADS_READY, true, false},
                        Case{"no ad ready", Publisher::NO_FILL, false, false}}) {
    SCOPED_TRACE(c.name);
    Start(c.publisher);
    HoldRewards();
    TapChest(0);
    ASSERT_TRUE(StepUntilEarned(1));
    m_Held[0]->Grant();
    // A filled ad still needs its load latency before it is ready. With no fill this wait could
    // only time out, so it is skipped.
    if (c.publisher == Publisher::ADS_READY) {
      ASSERT_TRUE(m_Driver->StepUntil([&] { return Ads().IsRewardBasedVideo(); }, 600));
    }
    // Set on the running SDK before the tap that shows the ad.
    Ads().Sdk()->Settings().closeEarly = c.closeEarly;
    TapChest(2);
    EXPECT_EQ(m_View->m_StepIndex, 1) << "nothing opens before the ad";
    // The results of both waits are ignored on purpose: without a fill no ad appears, the first
    // wait uses up its 120 steps and the second ends at once.
    m_Driver->StepUntil([&] { return Ads().rewardedVisible(); }, 120);
    m_Driver->StepUntil([&] { return !Ads().rewardedVisible(); }, 600);
    m_Driver->Step();
    EXPECT_EQ(m_View->m_StepIndex, c.opens ? 2 : 1);
    EXPECT_EQ(Shown(2), !c.opens);
    // The buttons must be free again after a refused opening. For chest 0, already opened, this
    // reads the flag of a hidden button.
    if (!c.opens) {
      EXPECT_TRUE(Interactable(0) && Interactable(2));
    }
    // Each case needs a new app and empty lists: a leftover "A" would satisfy StepUntilEarned(1)
    // at once, and m_Held[0] would be the last case's prize.
    TearDown();
    m_Held.clear();
    m_Earned.clear();
  }
}

TEST_F(ChestViewTest, TheChancePanelShowsEachPrizeInTurnEveryThreeQuartersOfASecondUntilHidden) {
  Start();
  HoldRewards();
  std::vector<std::string> shown;
  // The text is read before each step, so the first read comes straight after SetRewards and the
  // fourth proves the wrap from "C" to "A".
  for (int i = 0; i < 4; ++i) {
    shown.push_back(m_View->m_ChanceText->GetText());
    m_Driver->StepSeconds(ChestView::c_ChanceCycleSeconds);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "B", "C", "A"}));
  m_View->Hide();
  const std::string atHide = m_View->m_ChanceText->GetText();
  // Three seconds are four changes of 0.75 s. With three prizes a cycle still running would end
  // one prize further on, so it could not pass by returning to the same text.
  m_Driver->StepSeconds(3.0);
  EXPECT_EQ(m_View->m_ChanceText->GetText(), atHide);
  EXPECT_TRUE(m_View->m_Chests.empty());
}

TEST_F(ChestViewTest, LeavingLoadsTheNextLevelAndGrantsNothing) {
  Start();
  KeyValueStore& store = m_Driver->GetApp().Store();
  // Read after Start, so only what leaving adds would show as a difference.
  const int balance = store.GetInt(SaveManager::c_CurrencyKey, 0);
  Tap(*m_View->m_NoThanksButton);
  m_Driver->Step();
  // A new scene, back at the menu.
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
  // Fetched anew, because m_View points into the scene that was left.
  EXPECT_FALSE(ChestView::Instance()->IsVisible());
  EXPECT_EQ(store.GetInt(SaveManager::c_CurrencyKey, 0), balance);
  for (const auto& bonus : BonusManager::Instance()->m_BonusData)
    EXPECT_FALSE(BonusManager::Instance()->IsBonusActive(bonus->m_SaveKey)) << bonus->m_SaveKey;
}

TEST_F(ChestViewTest, LeavingWhileAChestOpensOrItsCoinsFlyWaitsForThePrizeToBeCredited) {
  // Seconds after the free chest was tapped: opening, card flight, coin burst, all landed.
  for (double leaveAfter : {0.2, 1.0, 2.5, 4.0, 7.0}) {
    SCOPED_TRACE(leaveAfter);
    Start();
    KeyValueStore& store = m_Driver->GetApp().Store();
    const int balance = store.GetInt(SaveManager::c_CurrencyKey, 0);
    TapChest(0);
    m_Driver->StepSeconds(leaveAfter);
    Tap(*m_View->m_NoThanksButton);
    ASSERT_TRUE(
        m_Driver->StepUntil([&] { return FSMManager::Instance()->CurrentPhase() == GamePhase::MAIN_MENU; }, 60 * 10))
        << "the next level is loaded";
    EXPECT_EQ(store.GetInt(SaveManager::c_CurrencyKey, 0), balance + 50);
    TearDown();
  }
}

}  // namespace
