// The main menu, its settings panel, the active-bonus badges, the
// countdown and the currency counter, as authored in the game's canvas.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "rewards/BonusManager.h"
#include "screens/ActiveBonusView.h"
#include "screens/CountdownView.h"
#include "screens/CurrencyView.h"
#include "screens/MainMenuView.h"
#include "screens/SettingsView.h"

using namespace straddle;

namespace {

// Drives the authored menu canvas through a headless app and checks what a player would see and
// what gets stored. Each test enters the menu through the fixture, which writes the level and
// these bonus counters to the store, loads the scene and runs one frame. The tests then tap
// widgets or call views directly, step time, and read views and managers through their singletons.
// Those objects belong to the loaded scene, so references to them must be fetched again after
// every load.
const char* const c_BonusKeys[] = {"SecondLife", "GoldenCharacter", "Clones",   "BigShoes",
                                   "Magnet",     "SafeStart",       "SpiderMan"};

// Holds one app at a time. The accessors below dereference m_Driver or a scene singleton, so they
// work only once EnterMenu has run.
class MenuScreensTest : public ::testing::Test {
protected:
  // Loads the scene at level with the stored bonus counters (absent: 0) and
  // runs its first frame, the menu.
  void EnterMenu(int level, const std::map<std::string, int>& bonuses = {}, Platform platform = Platform::HEADLESS) {
    // Assigning the new driver alone would construct it while the old one still lived, hence the
    // explicit reset first.
    m_Driver.reset();  // one app at a time
    m_Driver = std::make_unique<HeadlessDriver>(
        HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .platform = platform, .loadBuildScenes = false});
    world().RegisterScene("Game", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      Instantiate(Assets::Current().LoadTemplate("Input/InputManager"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Screens/Canvas"));
    });
    // The store is filled before the load because the menu is built from it during the load and
    // first frame.
    store().SetInt(SaveManager::c_LevelSaveKey, level);
    // Each key is written, not just the ones a test names: {"Magnet", 1} stores 1 for Magnet and 0
    // for the other six.
    for (const char* key : c_BonusKeys) store().SetInt(key, bonuses.contains(key) ? bonuses.at(key) : 0);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(m_Driver->LoadScene("Game"));
    m_Driver->Step();
  }

  World& world() { return m_Driver->GetWorld(); }
  KeyValueStore& store() { return m_Driver->GetApp().Store(); }
  GamePhase phase() { return FSMManager::Instance()->CurrentPhase(); }
  SettingsView& settings() { return *SettingsView::Instance(); }
  // Taps a widget where it is on screen, as a finger would.
  void TapOn(const Component& target) { m_Driver->Tap(target.GetComponent<Widget>()->ScreenRect().Center()); }
  // The menu's fades are over; its buttons take input.
  void WaitForFades() { m_Driver->StepSeconds(0.4); }

  std::unique_ptr<HeadlessDriver> m_Driver;
};

// --- Main menu ---------------------------------------------------------------

TEST_F(MenuScreensTest, TheMenuHeadsWithTheSavedLevel) {
  for (int level : {1, 7, 120}) {
    EnterMenu(level);
    MainMenuView& menu = *MainMenuView::Instance();
    EXPECT_TRUE(menu.IsVisible()) << level;
    EXPECT_EQ(menu.m_Level, level);
    EXPECT_EQ(menu.m_LevelText->GetText(), "LEVEL " + std::to_string(level));
  }
}

TEST_F(MenuScreensTest, ABadgeShowsTheLevelsLeftFromTwoUp) {
  // One badge on its last level and one with three left, to cover both sides of the rule that the
  // count appears from two up.
  EnterMenu(4, {{"Magnet", 1}, {"Clones", 3}});
  std::map<std::string, ActiveBonusView*> badges;
  // Keyed by icon sprite, as the order of the children is not part of the check. Two badges with
  // the same icon would collapse into one entry and fail the size check below.
  for (Transform* child : MainMenuView::Instance()->m_ActiveBonusContainer->GetTransform().Children())
    if (auto* badge = child->GetGameObject().GetComponent<ActiveBonusView>()) badges[badge->m_Icon->Sprite()] = badge;
  ASSERT_EQ(badges.size(), 2u);

  ActiveBonusView& lastLevel = *badges.at("Sprites/Bonuses/Magnet");
  EXPECT_FALSE(lastLevel.m_CountContainer->ActiveInHierarchy());
  ActiveBonusView& threeLeft = *badges.at("Sprites/Bonuses/Clones");
  EXPECT_TRUE(threeLeft.m_CountContainer->ActiveInHierarchy());
  EXPECT_EQ(threeLeft.m_CountText->GetText(), "3");

  // Side by side, without overlap, the row centred on its container.
  const Rect a = lastLevel.GetComponent<Widget>()->ScreenRect();
  const Rect b = threeLeft.GetComponent<Widget>()->ScreenRect();
  // Either badge may be the left one.
  EXPECT_TRUE(a.max.x <= b.min.x || b.max.x <= a.min.x);
  EXPECT_FLOAT_EQ(a.Center().y, b.Center().y);
  // The middle of the box around both badges: with edges at 100 to 200 and 220 to 320 it is (100 +
  // 320) * 0.5 = 210.
  const float rowCentre = (std::min(a.min.x, b.min.x) + std::max(a.max.x, b.max.x)) * 0.5f;
  EXPECT_NEAR(rowCentre, MainMenuView::Instance()->m_ActiveBonusContainer->ScreenRect().Center().x, 0.5f);
}

TEST_F(MenuScreensTest, TheFirstLevelListsNoBadges) {
  // The stored counter is 3, so the empty row comes from the level and not from a lack of bonuses.
  EnterMenu(1, {{"Magnet", 3}});
  EXPECT_EQ(MainMenuView::Instance()->m_ActiveBonusContainer->GetTransform().ChildCount(), 0);
}

// --- Settings ----------------------------------------------------------------

TEST_F(MenuScreensTest, TheSwitchesShowAndFlipTheStoredSettings) {
  struct Case {
    const char* name;
    bool soundOn;
    bool vibrationOn;
  };
  // Between them the cases start each switch both on and off, so both directions of the flip are
  // tapped.
  for (const Case& c :
       {Case{"both on", true, true}, Case{"sound off", false, true}, Case{"vibration off", true, false}}) {
    EnterMenu(2);
    SaveManager::Instance()->SetSoundEnabled(c.soundOn);
    SaveManager::Instance()->SetVibrationEnabled(c.vibrationOn);
    // The icons are read when the panel is created, at the scene load, which
    // replaces the save manager too.
    ASSERT_TRUE(m_Driver->LoadScene("Game"));
    m_Driver->Step();
    WaitForFades();
    // Fetched after the second load, since the manager used above for the setup has been replaced
    // by now.
    SaveManager& save = *SaveManager::Instance();
    SettingsView& view = settings();
    // Picks the sprite expected for a state, so one check serves both the stored state and the
    // flipped one.
    const auto soundIcon = [&](bool on) { return on ? view.m_SoundOnSprite : view.m_SoundOffSprite; };
    const auto vibrationIcon = [&](bool on) { return on ? view.m_VibrationOnSprite : view.m_VibrationOffSprite; };
    EXPECT_EQ(view.m_SoundImage->Sprite(), soundIcon(c.soundOn)) << c.name;
    EXPECT_EQ(view.m_VibrationImage->Sprite(), vibrationIcon(c.vibrationOn)) << c.name;

    // The switches sit in the folded panel and can be tapped only once the gear has opened it.
    TapOn(*view.m_SettingsButton);
    ASSERT_TRUE(view.m_MenuContainer->ActiveInHierarchy()) << c.name;
    TapOn(*view.m_SoundButton);
    // The stored value and the icon are checked separately, as either could change without the
    // other.
    EXPECT_EQ(save.IsSoundEnabled(), !c.soundOn) << c.name;
    EXPECT_EQ(view.m_SoundImage->Sprite(), soundIcon(!c.soundOn)) << c.name;
    TapOn(*view.m_VibrationButton);
    EXPECT_EQ(save.IsVibrationEnabled(), !c.vibrationOn) << c.name;
    EXPECT_EQ(view.m_VibrationImage->Sprite(), vibrationIcon(!c.vibrationOn)) << c.name;
    // Tapping the panel starts no game through the play prompt below it.
    EXPECT_EQ(phase(), GamePhase::MAIN_MENU) << c.name;
  }
}

TEST_F(MenuScreensTest, TheGearFoldsThePanelOutAndInAndItStartsFoldedAtEveryLoad) {
  EnterMenu(2);
  WaitForFades();
  EXPECT_FALSE(settings().m_MenuContainer->ActiveInHierarchy());
  TapOn(*settings().m_SettingsButton);
  EXPECT_TRUE(settings().m_IsMenuOpened);
  EXPECT_TRUE(settings().m_MenuContainer->ActiveInHierarchy());
  TapOn(*settings().m_SettingsButton);
  EXPECT_FALSE(settings().m_MenuContainer->ActiveInHierarchy());

  // The panel is left open on purpose, so that finding it folded after the load shows the state
  // was reset.
  TapOn(*settings().m_SettingsButton);
  ASSERT_TRUE(m_Driver->LoadScene("Game"));
  m_Driver->Step();
  EXPECT_FALSE(settings().m_IsMenuOpened);
  EXPECT_FALSE(settings().m_MenuContainer->ActiveInHierarchy());
}

TEST_F(MenuScreensTest, OnlyAndroidGoesWithoutTheVibrationSwitch) {
  for (Platform platform : {Platform::HEADLESS, Platform::DESKTOP, Platform::IOS, Platform::ANDROID}) {
    EnterMenu(2, {}, platform);
    // Opened first because ActiveInHierarchy is false under an inactive parent, which would hide
    // the difference between platforms.
    settings().OnSettingsButton();
    EXPECT_TRUE(settings().m_SoundButton->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(settings().m_VibrationButton->GetGameObject().ActiveInHierarchy(), platform != Platform::ANDROID)
        << static_cast<int>(platform);
  }
}

// --- Countdown ---------------------------------------------------------------

TEST_F(MenuScreensTest, NoGameCodeShowsTheCountdown) {
  EnterMenu(1);
  // Longer than a countdown from 3 would take: four texts at half a second each is 2 seconds.
  m_Driver->StepSeconds(5.0);
  EXPECT_FALSE(CountdownView::Instance()->IsVisible());
  EXPECT_EQ(phase(), GamePhase::MAIN_MENU);
}

TEST_F(MenuScreensTest, TheCountdownCountsToGoThenStartsTheGame) {
  struct Case {
    int secondCount;
    std::vector<std::string> texts;
  };
  // The count gives that many numbers and then "Go!", so 0 goes straight to "Go!".
  for (const Case& c : {Case{3, {"3", "2", "1", "Go!"}}, Case{1, {"1", "Go!"}}, Case{0, {"Go!"}}}) {
    EnterMenu(1);
    CountdownView& countdown = *CountdownView::Instance();
    countdown.m_SecondCount = c.secondCount;
    countdown.Show();
    std::vector<std::string> texts;
    // Runs at every step but adds a text only when it differs from the last one, so a text held
    // for many frames is listed once.
    const auto note = [&] {
      const std::string& text = countdown.m_CountdownText->GetText();
      if (texts.empty() || texts.back() != text) texts.push_back(text);
    };
    // No step has run since Show(), so the first text and its small scale must be set by Show()
    // itself.
    note();
    // Each text pops in from a tenth of its size.
    EXPECT_LT(countdown.m_CountdownText->GetTransform().LocalScale().x, 0.2f);
    // Start of the timing check: a count of 3 shows four texts and should take about 4 * 0.5 = 2
    // seconds, a count of 0 about 0.5.
    const float started = Time::TimeSinceStart();
    ASSERT_TRUE(m_Driver->StepUntil(
        [&] {
          // Noted before the phase is read, so the text of the final step is not missed.
          note();
          return phase() == GamePhase::GAME;
        },
        600))
        << c.secondCount;
    EXPECT_EQ(texts, c.texts);
    EXPECT_FLOAT_EQ(countdown.m_CountdownText->GetTransform().LocalScale().x, 1.0f);
    // A quarter second of pop-in and a quarter second held, per text.
    EXPECT_NEAR(Time::TimeSinceStart() - started, 0.5f * static_cast<float>(c.texts.size()), 0.1f) << c.secondCount;
  }
}

// --- Currency counter ----------------------------------------------------------

TEST_F(MenuScreensTest, BumpsInARowRestartFromScaleOneAndEndAtIt) {
  EnterMenu(2);
  CurrencyView& counter = *CurrencyView::Instance();
  const auto scale = [&] { return counter.m_LayerCurrency->LocalScale().x; };
  counter.Bump();
  m_Driver->Step(5);
  ASSERT_GT(scale(), 1.0f) << "swelled mid-bump";
  // The scale is read below without a step in between, so Bump() has to restore it before it
  // returns.
  counter.Bump();
  EXPECT_FLOAT_EQ(scale(), 1.0f) << "a new bump starts over from scale 1";

  // Twenty coins, each arriving before the last bump is over.
  float largest = 0.0f;
  // Were the bumps to build on each other's scale, twenty in a row would climb past c_BumpScale.
  for (int coin = 0; coin < 20; ++coin) {
    counter.Bump();
    m_Driver->Step(3);
    // Sampled three frames into each bump, so this is the largest scale seen and not necessarily
    // the peak.
    largest = std::max(largest, scale());
  }
  EXPECT_GT(largest, 1.0f);
  EXPECT_LE(largest, CurrencyView::c_BumpScale);
  // The extra 0.05 seconds carries the last bump past its end.
  m_Driver->StepSeconds(CurrencyView::c_BumpDuration + 0.05);
  EXPECT_FLOAT_EQ(scale(), 1.0f);
  // The handle must be released as well as the scale restored.
  EXPECT_FALSE(counter.m_Coroutine.IsValid());
}

TEST_F(MenuScreensTest, TheCounterFrameGrowsWithTheNumberAroundIt) {
  EnterMenu(2);
  CurrencyView& counter = *CurrencyView::Instance();
  // Taken once before the loop: the frame may only change in width.
  const float height = counter.m_CurrencyTr->SizeDelta().y;
  float previous = 0.0f;
  // One, four and seven digits, so each number needs a wider frame than the one before.
  for (int currency : {0, 1234, 9876543}) {
    counter.SetCurrency(currency);
    // The sizes are measured after a frame has run with the new number.
    m_Driver->Step();
    const float width = counter.m_CurrencyTr->LocalRect().Width();
    EXPECT_EQ(counter.m_CurrencyText->GetText(), std::to_string(currency));
    // The width has to be exactly the sum of its parts, so a frame that merely grows is not
    // enough.
    EXPECT_FLOAT_EQ(width, counter.m_CurrencyIconTr->LocalRect().Width() +
                               counter.m_CurrencyTextTr->LocalRect().Width() + CurrencyView::c_FramePadding)
        << currency;
    EXPECT_GT(width, previous) << currency;
    EXPECT_NEAR(counter.m_CurrencyTextTr->LocalRect().Width(), counter.m_CurrencyText->PreferredSize().x, 1e-3f)
        << currency << ": the number's box is as wide as its glyphs";
    EXPECT_FLOAT_EQ(counter.m_CurrencyTr->SizeDelta().y, height) << currency;
    // The number stays inside the frame.
    const Rect frame = counter.m_CurrencyTr->ScreenRect();
    const Rect number = counter.m_CurrencyTextTr->ScreenRect();
    EXPECT_GE(number.min.x, frame.min.x) << currency;
    EXPECT_LE(number.max.x, frame.max.x) << currency;
    previous = width;
  }
}

}  // namespace
