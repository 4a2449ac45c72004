// The screens that close a level, in the real game scene: the success
// screen's reward, its count-up and its tripling ad, the reward pop-up, and
// the failure screen's restart and skip. Ads come from the simulated
// mediation network of the publisher root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "screens/FailureView.h"
#include "screens/RewardPopupView.h"
#include "screens/SuccessView.h"
#include "services/AdsManager.h"
#include "services/MediationSdk.h"
#include "services/QLBootstrapper.h"
#include "services/QLManager.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// Plays the end of a level in the real game scene and checks the reward shown, the balance stored
// and the scene reached. The fixture writes a service configuration, starts the app, optionally
// brings up the ads, and only then loads the scene at this level. Tests move the phase machine to
// success or failure, then press buttons or call the views' handlers directly. Credits are read
// back from the store, and leaving the level is recognised by a new GameManager instance.
constexpr int c_Level = 4;
constexpr int c_StartBalance = 500;
// 1800 steps, the limit for each of the two waits in StepThroughAd().
constexpr int c_AdFrames = 60 * 30;

class ResultScreensTest : public ::testing::Test {
protected:
  // The app goes first, while its environment and its store file still exist. The variable belongs
  // to the whole process, so it must not outlive the test.
  ~ResultScreensTest() override {
    m_Driver.reset();
    unsetenv("XDG_CONFIG_HOME");
  }

  // The game scene at c_Level; with ads, a publisher root whose test network serves ads.
  void Start(bool ads) {
    // Points the configuration lookup at the temporary directory; the final 1 replaces a value
    // already set.
    setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
    nlohmann::json settings = {{"sdk_key", "TEST_" + std::string(76, 'k') + "-key_"},
                               {"data_privacy_url", "https://privacy.example.test/straddle"},
                               {"api_base_url", "http://127.0.0.1:9/api/v"},
                               {"test_ads", {{"loadLatency", 0.1}, {"initLatency", 0.0}, {"adDuration", 1.0}}}};
    m_Dir.Write("config/straddle/services.json", settings.dump());
    // Start() does not drop an earlier driver, and this assignment would build the new app beside
    // it. Tests that call it in a loop therefore reset m_Driver at the end of each pass.
    m_Driver = std::make_unique<HeadlessDriver>(
        HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .storeFile = m_Dir / "store.db", .loadBuildScenes = true});
    if (ads) {
      ASSERT_TRUE(QLBootstrapper::ExecuteQLManager());
      // Waits for a loaded rewarded video, so that a later press finds one ready.
      ASSERT_TRUE(m_Driver->StepUntil([] { return Ads().IsRewardBasedVideo(); }, 600));
    }
    // Level and balance are stored before the load, so the scene starts from them.
    Store().SetInt(SaveManager::c_LevelSaveKey, c_Level);
    Store().SetInt(SaveManager::c_CurrencyKey, c_StartBalance);
    ASSERT_TRUE(m_Driver->LoadScene(GameManager::c_GameScene));
    m_Driver->Step();
  }

  // Wins the level with collected currency and multiplier multiplier, and
  // waits until the success screen has faded in.
  void Win(int collected, int multiplier) {
    // Both values must be in place before the phase change that brings up the success screen.
    // Collecting 12 with a multiplier of 5 gives a reward of 60.
    Game().m_Economy.m_LevelCurrency = collected;
    Game().SetEndMultiplier(multiplier);
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    ASSERT_TRUE(m_Driver->StepUntil([] { return Success().IsVisible() && !Success().m_InTransition; }, 120));
  }

  // Usable only after Start(true), which creates the manager behind it. The same holds for
  // WatchRewarded() and StepThroughAd().
  static AdsManager& Ads() { return *QLManager::instance->adsManager; }
  static SuccessView& Success() { return *SuccessView::Instance(); }
  static RewardPopupView& Popup() { return *RewardPopupView::Instance(); }
  static GameManager& Game() { return *GameManager::Instance(); }
  KeyValueStore& Store() { return m_Driver->GetApp().Store(); }
  // Reads the store and not a manager's field, so it shows what has really been saved.
  int Balance() { return Store().GetInt(SaveManager::c_CurrencyKey, 0); }
  int StoredLevel() { return Store().GetInt(SaveManager::c_LevelSaveKey, 0); }

  // Goes through the UI, so a locked or covered button does not react. Tests that call a handler
  // such as OnClaim() directly skip that layer.
  void Press(Button* button) {
    ASSERT_TRUE(button);
    m_Driver->Tap(button->GetComponent<Widget>()->ScreenRect().Center());
  }
  // Steps until the scene was loaded again (a new level manager).
  bool SceneReloaded(const GameManager* old) {
    // old may point to a destroyed object by now: it is only compared, never dereferenced. The
    // null check covers a moment without an instance.
    return m_Driver->StepUntil([old] { return GameManager::Instance() && GameManager::Instance() != old; }, 30);
  }
  // Set before the ad is opened, as it decides how the simulated ad will end.
  void WatchRewarded(bool toTheEnd) { QLManager::instance->adsManager->Sdk()->Settings().closeEarly = !toTheEnd; }
  bool StepThroughAd() {
    // The first wait is needed because no ad is visible before it opens; waiting only for it to be
    // gone would succeed at once.
    return m_Driver->StepUntil([] { return Ads().rewardedVisible(); }, c_AdFrames) &&
           m_Driver->StepUntil([] { return !Ads().rewardedVisible(); }, c_AdFrames);
  }

  LogCapture m_Quiet;
  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

// --- The reward and the way on ---------------------------------------------------

TEST_F(ResultScreensTest, TheRewardShownAndCreditedOnceByContinue) {
  struct Case {
    const char* name;
    int collected;
    int multiplier;
    bool container;
    const char* shown;  // the counter once the count-up is over
  };
  for (const Case& c : {Case{"no currency", 0, 3, false, nullptr}, Case{"12 with x1", 12, 1, true, "+12"},
                        Case{"12 with x5", 12, 5, true, "+60"}}) {
    SCOPED_TRACE(c.name);
    Start(false);
    Win(c.collected, c.multiplier);
    EXPECT_EQ(Success().m_Container->ActiveSelf(), c.container);
    m_Driver->StepSeconds(3.0);  // past any badge animation
    EXPECT_FALSE(Success().m_Multiplier->GetGameObject().ActiveSelf());
    if (c.shown) {
      EXPECT_EQ(Success().m_Reward->GetText(), c.shown);
      // While a reward is on offer the continue button carries a different label; the plain one in
      // white belongs to the case without a reward.
      EXPECT_NE(Success().m_ContinueLabel->GetText(), SuccessView::c_ContinueText);
    } else {
      EXPECT_EQ(Success().m_ContinueLabel->GetText(), SuccessView::c_ContinueText);
      EXPECT_EQ(Success().m_ContinueLabel->GetColor(), Color::White());
    }
    const int before = Balance();
    const GameManager* old = &Game();
    Press(Success().m_ContinueButton);
    // Called with no step in between. For 12 with x5 the balance may rise by 60, not by 120.
    Success().OnContinueButton();  // a second press on the same frame
    EXPECT_EQ(Balance(), before + c.collected * c.multiplier);
    EXPECT_TRUE(SceneReloaded(old)) << "level 4 is not a chest level: the next level loads";
    m_Driver.reset();
  }
}

TEST_F(ResultScreensTest, TheMultiplierBadgeGrowsTheCounterClimbsAndTheBadgeShrinksAway) {
  Start(false);
  Win(12, 5);
  // The 0.3 s fade-in outlasts the badge's first 0.25 s wait: it has begun to grow.
  GameObject& badge = Success().m_Multiplier->GetGameObject();
  ASSERT_TRUE(badge.ActiveSelf());
  EXPECT_EQ(Success().m_Multiplier->GetText(), "x5");
  EXPECT_LT(badge.GetTransform().LocalScale().x, 0.5f);
  EXPECT_EQ(Success().m_Reward->GetText(), "+12");

  // It runs in game time: frozen while a full-screen ad stops the clock.
  const float growing = badge.GetTransform().LocalScale().x;
  Time::SetTimeScale(0.0f);
  m_Driver->StepSeconds(1.0);
  EXPECT_FLOAT_EQ(badge.GetTransform().LocalScale().x, growing);
  Time::SetTimeScale(1.0f);

  m_Driver->StepSeconds(0.6);  // grown, then waiting
  EXPECT_FLOAT_EQ(badge.GetTransform().LocalScale().x, 1.0f);
  EXPECT_EQ(Success().m_Reward->GetText(), "+12");

  // The count-up passes through amounts between the two.
  m_Driver->StepSeconds(Success().m_RewardRiseDuration * 0.5);
  // Drops the leading plus sign before parsing. Any amount strictly between 12 and 60 will do, so
  // the curve of the climb is left open.
  const int midway = std::stoi(Success().m_Reward->GetText().substr(1));
  EXPECT_GT(midway, 12);
  EXPECT_LT(midway, 60);

  // Counted up to the reward; the badge is half-way through shrinking.
  m_Driver->StepSeconds(Success().m_RewardRiseDuration * 0.5 + 0.25);
  EXPECT_EQ(Success().m_Reward->GetText(), "+60");
  ASSERT_TRUE(badge.ActiveSelf());
  // Loose bounds, since the exact scale depends on the frame at which each part of the animation
  // began.
  EXPECT_GT(badge.GetTransform().LocalScale().x, 0.3f);
  EXPECT_LT(badge.GetTransform().LocalScale().x, 0.9f);

  m_Driver->StepSeconds(0.45);
  EXPECT_FALSE(badge.ActiveSelf());
}

// --- The tripling ad and the pop-up ------------------------------------------------

TEST_F(ResultScreensTest, AWatchedAdTriplesTheRewardWhichTheClaimCreditsOnceWithTheBurst) {
  Start(true);
  Win(12, 5);
  m_Driver->StepSeconds(3.0);
  WatchRewarded(true);
  Press(Success().m_RewardButton);
  ASSERT_TRUE(StepThroughAd());
  ASSERT_TRUE(Popup().IsVisible());
  // Three times the multiplied reward: 12 * 5 * 3.
  EXPECT_EQ(Popup().m_RewardLabel->GetText(), "180");
  EXPECT_FALSE(Success().m_Container->ActiveSelf());
  // The reward has moved to the pop-up, so the success screen falls back to its plain continue
  // label.
  EXPECT_EQ(Success().m_ContinueLabel->GetText(), SuccessView::c_ContinueText);

  // The pop-up counts as visible while still fading in, so the claim is pressed only after the
  // transition.
  ASSERT_TRUE(m_Driver->StepUntil([] { return !Popup().m_InTransition; }, 60));
  const int before = Balance();
  Press(Popup().m_ClaimButton);
  Press(Popup().m_ClaimButton);  // locked after the first claim
  Popup().OnClaim();             // and the screen credits a claim once
  EXPECT_FALSE(Popup().m_ClaimButton->Interactable());
  EXPECT_EQ(Balance(), before) << "paid when the coins arrive";
  // The credit follows the coin burst, so the balance is read again only once the screen reports
  // it.
  ASSERT_TRUE(m_Driver->StepUntil([] { return Success().IsRewardCredited(); }, 600));
  EXPECT_EQ(Balance(), before + 180);
  m_Driver->StepSeconds(1.5);
  EXPECT_FALSE(Popup().IsVisible());

  const GameManager* old = &Game();
  Press(Success().m_ContinueButton);
  EXPECT_EQ(Balance(), before + 180) << "continue after a claim credits nothing more";
  EXPECT_TRUE(SceneReloaded(old));
}

TEST_F(ResultScreensTest, ContinueDuringTheClaimsBurstWaitsForTheCoinsThenLeaves) {
  Start(true);
  Win(10, 1);
  WatchRewarded(true);
  Success().OnRewardButton();
  ASSERT_TRUE(StepThroughAd());
  const int before = Balance();
  Popup().OnClaim();
  const GameManager* old = &Game();
  // Follows the claim without a step, so the credit is still outstanding when the player asks to
  // leave.
  Success().OnContinueButton();
  m_Driver->Step();
  EXPECT_EQ(GameManager::Instance(), old) << "still on the level while the coins fly";
  // SceneReloaded() gives up after 30 steps, and the coins may take longer, so a second wait
  // allows up to 600 more.
  ASSERT_TRUE(SceneReloaded(old) || m_Driver->StepUntil([old] { return GameManager::Instance() != old; }, 600));
  // The tripled reward, 10 * 1 * 3, must be saved although the player left early.
  EXPECT_EQ(Balance(), before + 30);
}

TEST_F(ResultScreensTest, NoTriplingWithoutAWatchedAdOrWithoutThePublisherRoot) {
  // Two ways to miss the tripling: an ad that is shown but closed early, and no ad service at all.
  for (bool ads : {true, false}) {
    SCOPED_TRACE(ads ? "ad closed early" : "no publisher root");
    Start(ads);
    Win(12, 1);
    if (ads) WatchRewarded(false);
    Success().OnRewardButton();
    if (ads) {
      ASSERT_TRUE(StepThroughAd());
    }
    EXPECT_FALSE(Popup().IsVisible());
    EXPECT_TRUE(Success().m_Container->ActiveSelf());
    // Still 12 * 1, where a tripled reward would be 36.
    EXPECT_EQ(Success().m_FinalReward, 12);
    m_Driver.reset();
  }
}

// --- The failure screen ---------------------------------------------------------

TEST_F(ResultScreensTest, FailureRestartsTheSameLevelOrSkipsItAfterAWatchedAd) {
  struct Case {
    const char* name;
    bool skip;
    bool watched;
    int level;  // stored after the reload
  };
  // A restart keeps level 4 stored; a watched skip stores level 5.
  for (const Case& c : {Case{"restart", false, false, c_Level}, Case{"skip, watched", true, true, c_Level + 1}}) {
    SCOPED_TRACE(c.name);
    // Ads are started for the restart too, because WatchRewarded() below needs the manager.
    Start(true);
    FSMManager::Instance()->ChangePhase(GamePhase::FAILURE);
    FailureView& failure = *FailureView::Instance();
    ASSERT_TRUE(m_Driver->StepUntil([&] { return failure.IsVisible() && !failure.m_InTransition; }, 60));
    const int before = Balance();
    const GameManager* old = &Game();
    WatchRewarded(c.watched);
    Press(c.skip ? failure.m_SkipButton : failure.m_ContinueButton);
    if (c.skip) {
      ASSERT_TRUE(StepThroughAd());
    }
    EXPECT_TRUE(SceneReloaded(old));
    EXPECT_EQ(StoredLevel(), c.level);
    EXPECT_EQ(Balance(), before) << "the skip credits no currency";
    m_Driver.reset();
  }
}

TEST_F(ResultScreensTest, ASkipWithoutAWatchedAdStaysOnTheFailureScreen) {
  Start(true);
  FSMManager::Instance()->ChangePhase(GamePhase::FAILURE);
  const GameManager* old = &Game();
  WatchRewarded(false);
  FailureView::Instance()->OnSkip();
  // The ad must really open and close, so that staying put is the result of closing it early and
  // not of having no ad.
  ASSERT_TRUE(StepThroughAd());
  // A few more steps, so that a reload set off by the closing ad would show before the checks.
  m_Driver->Step(5);
  EXPECT_EQ(GameManager::Instance(), old);
  EXPECT_EQ(StoredLevel(), c_Level);
}

}  // namespace
