// The bonus choice of the menu: which offers it makes, the ad gate of an
// offer, and where its buttons lead, with the publisher root and its test ad
// network.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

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
#include "presentation/NoticeView.h"
#include "rewards/BonusData.h"
#include "rewards/BonusManager.h"
#include "screens/ActiveBonusView.h"
#include "screens/BonusButtonView.h"
#include "screens/BonusView.h"
#include "screens/MainMenuView.h"
#include "screens/TutoView.h"
#include "services/AdsManager.h"
#include "services/MediationSdk.h"
#include "services/QLBootstrapper.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

const char* const c_BonusKeys[] = {"SecondLife", "GoldenCharacter", "Clones",   "BigShoes",
                                   "Magnet",     "SafeStart",       "SpiderMan"};
// The upper limit of each wait, about ten seconds at the driver's default of 60 frames a second. A
// wait that runs out returns false instead of hanging.
constexpr int c_Frames = 600;

// The game's screens over a publisher root whose test network serves ads
// after a tenth of a second and whose ads last one second.
class BonusChoiceTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* home = std::getenv("XDG_CONFIG_HOME")) m_OldConfigHome = home;
    setenv("XDG_CONFIG_HOME", (m_Dir / "config").c_str(), 1);
    for (const char* variable :
         {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
      unsetenv(variable);
  }
  void TearDown() override {
    m_Driver.reset();
    if (m_OldConfigHome)
      setenv("XDG_CONFIG_HOME", m_OldConfigHome->c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
  }

  // Starts the app (with the publisher root unless withRoot is false), loads
  // the scene at level with the given bonuses active, and runs the menu's
  // first frame.
  void Start(int level, const std::set<std::string>& active = {}, const nlohmann::json& testAdsIn = {},
             bool withRoot = true) {
    nlohmann::json testAds = {{"loadLatency", 0.1}, {"initLatency", 0.0}, {"adDuration", 1.0}};
    testAds.merge_patch(testAdsIn);
    const nlohmann::json settings = {{"sdk_key", "TEST_" + std::string(76, 'k') + "-key_"},
                                     {"data_privacy_url", "https://privacy.example.test/straddle"},
                                     {"api_base_url", "http://127.0.0.1:9/api/v"},
                                     {"test_ads", testAds}};
    m_Dir.Write("config/straddle/services.json", settings.dump(2));
    m_Driver =
        std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false});
    world().RegisterScene("Game", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      Instantiate(Assets::Current().LoadTemplate("Input/InputManager"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Screens/Canvas"));
    });
    if (withRoot) {
      ASSERT_NE(QLBootstrapper::ExecuteQLManager(), nullptr);
    }
    store().SetInt(SaveManager::c_LevelSaveKey, level);
    for (const char* key : c_BonusKeys) store().SetInt(key, active.contains(key) ? 2 : 0);
    ASSERT_TRUE(m_Driver->LoadScene("Game"));
    m_Driver->Step();
  }

  World& world() { return m_Driver->GetWorld(); }
  KeyValueStore& store() { return m_Driver->GetApp().Store(); }
  BonusView& choice() { return *BonusView::Instance(); }
  TutoView& prompt() { return *TutoView::Instance(); }
  MediationSdk& sdk() { return *QLManager::instance->adsManager->Sdk(); }

  std::vector<BonusButtonView*> Offers() {
    std::vector<BonusButtonView*> offers;
    for (Transform* child : choice().m_BonusContainer->GetTransform().Children())
      if (auto* offer = child->GetGameObject().GetComponent<BonusButtonView>()) offers.push_back(offer);
    return offers;
  }
  BonusButtonView& FirstOffer() {
    std::vector<BonusButtonView*> offers = Offers();
    EXPECT_FALSE(offers.empty());
    return *offers.front();
  }
  // Taps a widget where it is on screen, as a finger would.
  void TapOn(const Component& target) { m_Driver->Tap(target.GetComponent<Widget>()->ScreenRect().Center()); }
  bool StepUntilUnlocked(BonusButtonView& offer) {
    return m_Driver->StepUntil([&] { return offer.m_RVButton->Interactable(); }, c_Frames);
  }
  // Taps the offer's button and steps until its ad has come and gone.
  void WatchThroughOffer(BonusButtonView& offer) {
    AdsManager& ads = *QLManager::instance->adsManager;
    TapOn(*offer.m_RVButton);
    ASSERT_TRUE(m_Driver->StepUntil([&] { return ads.rewardedVisible(); }, c_Frames));
    ASSERT_TRUE(m_Driver->StepUntil([&] { return !ads.rewardedVisible(); }, c_Frames));
    m_Driver->Step(2);  // the completion, then a pending scene load
  }

  // Declared before the driver and so destroyed after it: the folder outlives the app that reads
  // from it.
  testing_support::TempDir m_Dir;
  std::optional<std::string> m_OldConfigHome;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

TEST_F(BonusChoiceTest, UpToTwoInactiveBonusesAreOfferedFromTheSecondLevelOn) {
  struct Case {
    const char* name;
    int level;
    std::set<std::string> active;
    bool choiceShown;
    size_t offers;
  };
  const std::set<std::string> allButMagnet = {"SecondLife", "GoldenCharacter", "Clones",
                                              "BigShoes",   "SafeStart",       "SpiderMan"};
  const std::set<std::string> all(std::begin(c_BonusKeys), std::end(c_BonusKeys));
  const Case cases[] = {
      {"level 1, bonuses to offer", 1, {}, false, 0},
      {"level 2, nothing active", 2, {}, true, 2},
      {"level 2, one bonus left to unlock", 2, allButMagnet, true, 1},
      {"level 2, everything active", 2, all, false, 0},
  };
  for (const Case& c : cases) {
    Start(c.level, c.active);
    EXPECT_EQ(choice().IsVisible(), c.choiceShown) << c.name;
    EXPECT_EQ(prompt().IsVisible(), !c.choiceShown) << c.name;
    ASSERT_EQ(Offers().size(), c.offers) << c.name;
    std::set<std::string> offered;
    for (BonusButtonView* offer : Offers()) {
      const BonusData& data = *offer->m_BonusData;
      EXPECT_FALSE(c.active.contains(data.m_SaveKey)) << c.name;
      EXPECT_EQ(offer->m_Icon->Sprite(), data.m_Icon);
      EXPECT_EQ(offer->m_Desc->GetText(), data.m_Desc);
      offered.insert(data.m_SaveKey);
    }
    EXPECT_EQ(offered.size(), c.offers) << c.name << ": each bonus once";
    if (c.choiceShown) {
      EXPECT_EQ(choice().m_BonusDesc->GetText(), "CHOOSE YOUR BONUS!");
    }
    m_Driver.reset();
  }
}

TEST_F(BonusChoiceTest, TwoOffersStandApartInsideTheScreen) {
  Start(2);
  const std::vector<BonusButtonView*> offers = Offers();
  ASSERT_EQ(offers.size(), 2u);
  const Rect a = offers[0]->GetComponent<Widget>()->ScreenRect();
  const Rect b = offers[1]->GetComponent<Widget>()->ScreenRect();
  // Screen y grows upwards, so the lower offer's top edge must not pass the upper one's bottom
  // edge.
  EXPECT_LE(b.max.y, a.min.y) << "the second below the first";
  for (const Rect& r : {a, b}) {
    EXPECT_GE(r.min.x, 0.0f);
    EXPECT_LE(r.max.x, static_cast<float>(Screen::Width()));
  }
}

TEST_F(BonusChoiceTest, AnOfferIsLockedUntilAnAdIsReadyAndThenStaysOpen) {
  Start(2, {}, {{"fillRate", 0.0}});
  BonusButtonView& offer = FirstOffer();
  m_Driver->StepSeconds(2.0);
  EXPECT_FALSE(offer.m_RVButton->Interactable()) << "no ad came";

  // Changed while the app runs. The offer must open without a reload or a tap, so ads have to be
  // asked for again after the earlier misses.
  sdk().Settings().fillRate = 1.0f;
  ASSERT_TRUE(StepUntilUnlocked(offer));

  // The ad is used up and none comes after it: the button stays open and a
  // tap just finds no ad.
  sdk().Settings().fillRate = 0.0f;
  // Closing early means no reward and so no reload, which keeps the offer alive for the checks
  // that follow.
  sdk().Settings().closeEarly = true;
  WatchThroughOffer(offer);
  // Confirms that no further ad is waiting. Otherwise the open button would prove nothing and the
  // next tap would show an ad.
  ASSERT_FALSE(QLManager::instance->adsManager->IsRewardBasedVideo());
  m_Driver->StepSeconds(1.0);
  EXPECT_TRUE(offer.m_RVButton->Interactable());
  TapOn(*offer.m_RVButton);
  m_Driver->Step(2);
  EXPECT_TRUE(engine::IsAlive(&offer)) << "no reload";
  for (const char* key : c_BonusKeys) EXPECT_EQ(store().GetInt(key, 0), 0) << key;
}

TEST_F(BonusChoiceTest, ATapOnAnOfferWithoutAnAdSaysNoVideoIsAvailableAndTheOfferStaysLocked) {
  struct Case {
    const char* name;
    bool withRoot;
  };
  for (const Case& c : {Case{"no ad filled", true}, Case{"no publisher root", false}}) {
    SCOPED_TRACE(c.name);
    Start(2, {}, {{"fillRate", 0.0}}, c.withRoot);
    m_Driver->StepSeconds(1.0);
    BonusButtonView& offer = FirstOffer();
    NoticeView& notice = *NoticeView::Instance();
    EXPECT_FALSE(notice.IsVisible());
    TapOn(*offer.m_RVButton);
    EXPECT_TRUE(notice.IsVisible());
    EXPECT_EQ(notice.m_Text->GetText(), NoticeView::c_NoVideoText);
    EXPECT_FALSE(offer.m_RVButton->Interactable());
    // It goes by itself, and takes no taps meanwhile: "no thanks" under it still works.
    m_Driver->StepSeconds(NoticeView::c_ShowSeconds + 0.5);
    EXPECT_FALSE(notice.IsVisible());
    TearDown();
  }
}

TEST_F(BonusChoiceTest, WithoutThePublisherRootOffersStayLockedAndCanBeDeclined) {
  Start(2, {}, {}, false);
  m_Driver->StepSeconds(2.0);
  for (BonusButtonView* offer : Offers()) EXPECT_FALSE(offer->m_RVButton->Interactable());
  // Calls the handler directly because the locked button takes no tap. With no root there is no ad
  // to watch, so no bonus may be stored.
  FirstOffer().OnBonusSelected();  // as a tap would, were it open
  m_Driver->Step(2);
  for (const char* key : c_BonusKeys) EXPECT_EQ(store().GetInt(key, 0), 0) << key;
  TapOn(*choice().m_NoThanksButton);
  EXPECT_TRUE(prompt().IsVisible());
}

TEST_F(BonusChoiceTest, AWatchedAdUnlocksTheBonusAndTheLevelStartsAgainWithIt) {
  Start(5);
  BonusButtonView& offer = FirstOffer();
  // Key and icon are copied because the reload destroys the offer they are read from.
  const std::string key = offer.m_BonusData->m_SaveKey;
  const std::string icon = offer.m_BonusData->m_Icon;
  ASSERT_TRUE(StepUntilUnlocked(offer));
  const Ref<BonusView> before(&choice());
  m_Driver->StepSeconds(0.4);  // the choice has faded in
  WatchThroughOffer(offer);

  EXPECT_FALSE(before.IsAlive()) << "the scene was loaded again";
  // The reward is stored as a number of levels, not as a flag, so the bonus lasts for several
  // levels.
  EXPECT_EQ(store().GetInt(key, 0), BonusManager::Instance()->m_MultiLevelCount);
  EXPECT_TRUE(BonusManager::Instance()->IsBonusActive(key));
  // The new menu wears its badge and offers it no more.
  const Transform& badges = MainMenuView::Instance()->m_ActiveBonusContainer->GetTransform();
  // The level was started with no bonus active, so the single badge must be the one just won.
  ASSERT_EQ(badges.ChildCount(), 1);
  EXPECT_EQ(badges.GetChild(0)->GetGameObject().GetComponent<ActiveBonusView>()->m_Icon->Sprite(), icon);
  for (BonusButtonView* other : Offers()) EXPECT_NE(other->m_BonusData->m_SaveKey, key);
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::MAIN_MENU);
}

TEST_F(BonusChoiceTest, AnAdClosedBeforeItsEndChangesNothing) {
  Start(2, {}, {{"closeEarly", true}});
  BonusButtonView& offer = FirstOffer();
  ASSERT_TRUE(StepUntilUnlocked(offer));
  m_Driver->StepSeconds(0.4);
  WatchThroughOffer(offer);

  // The offer survives and stays open, so the player can try again with another ad.
  EXPECT_TRUE(engine::IsAlive(&offer)) << "no reload";
  for (const char* key : c_BonusKeys) EXPECT_EQ(store().GetInt(key, 0), 0) << key;
  EXPECT_TRUE(offer.m_RVButton->Interactable());
  EXPECT_TRUE(choice().IsVisible());
}

TEST_F(BonusChoiceTest, DecliningLeadsToThePlayPromptAndALevelWithoutANewBonus) {
  Start(3);
  m_Driver->StepSeconds(0.4);
  TapOn(*choice().m_NoThanksButton);
  EXPECT_FALSE(choice().IsVisible());
  EXPECT_TRUE(prompt().IsVisible());

  // The prompt gets the same 0.4 seconds to fade in as the choice had before its button was
  // tapped.
  m_Driver->StepSeconds(0.4);
  TapOn(*prompt().m_PlayButton);
  EXPECT_EQ(FSMManager::Instance()->CurrentPhase(), GamePhase::GAME);
  // No bonus was active at the start, so one found here would have come from declining.
  for (const char* key : c_BonusKeys) EXPECT_FALSE(BonusManager::Instance()->IsBonusActive(key)) << key;
}

}  // namespace
