/*
 * Puts the game, without a display, into a table of screen states and measures the widgets of each
 * state at four screen shapes. RunLayoutCheck walks the entries of States(); for an entry that
 * passes the filter it builds a Run, which empties a scratch directory, seeds the store and loads
 * the game scene, and then calls the entry's enter step, which drives the view singletons as a
 * player's taps would. The settled scene is resized, stepped and rebuilt for a shape before a
 * LayoutInspector looks at it, and its findings are printed and counted. The runs share one
 * directory, the process environment and the singletons, so one Run must be gone before the next
 * is built.
 */
#include "LayoutCheck.h"

#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "AutoPilot.h"
#include "LayoutInspector.h"
#include "ScreenshotCapture.h"
#include "engine/Assets.h"
#include "engine/Input.h"
#include "engine/LayoutRebuilder.h"
#include "engine/Log.h"
#include "engine/Render.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "level/ZoningData.h"
#include "player/Player.h"
#include "rewards/BonusManager.h"
#include "screens/BonusView.h"
#include "screens/ChestView.h"
#include "screens/CountdownView.h"
#include "screens/EndMiniGameView.h"
#include "screens/RewardPopupView.h"
#include "screens/SettingsView.h"
#include "screens/ShopButtonView.h"
#include "screens/SuccessView.h"
#include "screens/TutoView.h"
#include "services/AdsManager.h"
#include "services/QLBootstrapper.h"
#include "services/QLManager.h"
#include "services/ServiceSettings.h"
#include "shop/ShopView.h"

namespace straddle {
namespace {

using engine::HeadlessDriver;

// Order matters here: a state with N active bonuses activates the first N keys. Run's constructor
// loops to a literal 7, which has to match the length of this list.
const char* const c_BonusKeys[] = {"SecondLife", "GoldenCharacter", "Clones",   "BigShoes",
                                   "Magnet",     "SafeStart",       "SpiderMan"};
// Default budget of Run::Until, 1200 frames; a condition still false after that marks the state as
// not reached.
constexpr int c_MaxFrames = 60 * 20;
constexpr long c_MaxFramesPerLevel = 60L * 60L * 5L;

// The name ends up both in the printed findings and in the picture's file name, so two shapes must
// not share one.
struct Shape {
  const char* name;
  float heightPerWidth;
  bool notch;  // a phone of this shape has a notch and a home bar
};
// The summary at the end of RunLayoutCheck uses a literal 4 for the length of this table, so the
// two change together.
const Shape c_Shapes[] = {{"9:16", 16.0f / 9.0f, false},
                          {"9:19.5", 19.5f / 9.0f, true},
                          {"9:21", 21.0f / 9.0f, true},
                          {"3:4", 4.0f / 3.0f, false}};

// One game scene brought into one state.
class Run {
public:
  // The order of the steps is the point: files and environment first, then the driver, then the
  // services, then the store's values, and the scene last. A failing step leaves m_Ok false, and
  // the scene is then not loaded.
  Run(const CommandLine& line, const std::filesystem::path& dir, int level, int coins, int activeBonuses = 0) {
    // Wiping the directory keeps the store and settings of the previous state from leaking into
    // this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "config/straddle");
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    // Values set in the caller's shell would otherwise be visible to this process and could make
    // the result depend on the machine.
    for (const char* variable :
         {ServiceSettings::c_SdkKeyVariable, ServiceSettings::c_PrivacyUrlVariable, ServiceSettings::c_ApiBaseVariable})
      unsetenv(variable);
    // The test network serves every ad at once; its screen stays up for a while.
    const nlohmann::json settings = {{"sdk_key", "TEST_" + std::string(76, 'k') + "-key_"},
                                     {"test_ads", {{"loadLatency", 0.05}, {"initLatency", 0.0}, {"adDuration", 2.0}}}};
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the driver and the services start.
    std::ofstream(dir / "config/straddle/services.json") << settings.dump();
    m_Driver = std::make_unique<HeadlessDriver>(
        engine::HeadlessOptions{.assetRoot = line.assets, .storeFile = dir / "store.db", .loadBuildScenes = true});
    // Waits up to 600 frames for a rewarded video to be ready, because the later states that press
    // the reward button need one. The instance is tested before its adsManager is followed.
    m_Ok = QLBootstrapper::ExecuteQLManager() &&
           m_Driver->StepUntil(
               [] { return QLManager::instance && QLManager::instance->adsManager->IsRewardBasedVideo(); }, 600);
    engine::KeyValueStore& store = m_Driver->GetApp().Store();
    // These values have to be in the store before LoadScene, so that the objects of the scene find
    // them when they start.
    store.SetInt(SaveManager::c_LevelSaveKey, level);
    store.SetInt(SaveManager::c_CurrencyKey, coins);
    store.SetInt("Tuto", level > 1 ? 1 : 0);
    // With activeBonuses 6 the first six keys get 3 and "SpiderMan" gets 0; with 0 every key is
    // cleared.
    for (int i = 0; i < 7; ++i) store.SetInt(c_BonusKeys[i], i < activeBonuses ? 3 : 0);
    m_Ok = m_Ok && m_Driver->LoadScene(GameManager::c_GameScene);
    if (m_Ok) Settle();
  }

  bool Ok() const { return m_Ok; }
  HeadlessDriver& Driver() { return *m_Driver; }
  // Long enough for every fade and the menu's camera to come to rest.
  void Settle(double seconds = 0.6) { m_Driver->StepSeconds(seconds); }
  // The result is latched in m_Ok: after one timeout later calls return false without stepping,
  // and RunLayoutCheck sees the failure through Ok() even though the enter steps ignore the return
  // value.
  bool Until(const std::function<bool()>& done, int frames = c_MaxFrames) {
    return m_Ok = m_Ok && m_Driver->StepUntil(done, frames);
  }

  // The level starts as a tap on play starts it: the menu's screens go. The
  // run itself is not played (the player would fall at the first row), so
  // the phase that ends it follows at once.
  void Play() {
    // A bonus offer may be up instead of the plain menu; it is declined and given time to fade
    // before play is pressed.
    if (BonusView::Instance()->IsVisible()) {
      BonusView::Instance()->OnNoThanksButton();
      Settle();
    }
    TutoView::Instance()->OnPlayButton();
    m_Driver->Step();
    // With the player inactive no fall can bring in a phase of its own while the caller lets the
    // screen settle.
    Player::Instance()->GetGameObject().SetActive(false);
  }

  // The ride at the end leaves its bar on screen, moved down under the cards.
  void Win(int multiplier) {
    Play();
    EndMiniGameView::Instance()->Show();
    EndMiniGameView::Instance()->OnFinishMiniGame();
    // The currency and the multiplier are set before the phase changes, so they are in place when
    // the success screen comes up.
    GameManager::Instance()->m_Economy.m_LevelCurrency = 57;
    GameManager::Instance()->SetEndMultiplier(multiplier);
    FSMManager::Instance()->ChangePhase(GamePhase::SUCCESS);
    // Visible alone is not enough: during the transition the widgets are still moving and would be
    // measured in passing positions.
    Until([] { return SuccessView::Instance()->IsVisible() && !SuccessView::Instance()->m_InTransition; });
    Settle(3.0);  // the multiplier's count-up
  }

  // The level played to its end by the bot, so the camera, the character and
  // the bystanders stand where a player's run leaves them.
  void PlayThrough(bool miss, int multiplier) {
    // The bot is asked for one level within c_MaxFramesPerLevel, 18000 frames. Any result other
    // than 1 makes the state count as not reached.
    AutoPilot pilot(*m_Driver, AutoPilot::Options{.miss = miss, .stopMultiplier = multiplier}, nullptr);
    m_Ok = m_Ok && pilot.Play(1, c_MaxFramesPerLevel) == 1;
    if (m_Ok) Settle(3.0);
  }

private:
  // Created in the constructor's body and not in an initializer, since the directory, the
  // environment and the settings file must exist first.
  std::unique_ptr<HeadlessDriver> m_Driver;
  bool m_Ok = false;
};

// One row of the table. Screen and name together form the text that the filter searches, the label
// of a finding and the start of a picture's name. The numbers go to Run's constructor; enter runs
// after it, and just when the scene came up.
struct State {
  std::string screen;
  std::string name;
  int level = 4;
  int coins = 0;
  int activeBonuses = 0;
  std::function<void(Run&)> enter;  // after the menu settled; none: the menu
};

// Builds 58 states, so a full pass makes 232 checks at the four shapes. The enter functions run
// long after the loops here have ended, which is why the lambdas capture tab, multiplier and
// opened by value.
std::vector<State> States() {
  std::vector<State> states;
  for (int level : {1, 2, 4, 41})
    for (int coins : {0, 1155, 50964, 9999999})
      states.push_back(
          {"menu", "level " + std::to_string(level) + ", " + std::to_string(coins) + " coins", level, coins});
  // Six active bonuses leave a single key at 0, and with it one bonus to offer; the next entry
  // leaves all seven at 0.
  states.push_back({"bonus choice", "one offer, six badges", 4, 300, 6});
  states.push_back({"bonus choice", "two offers", 4, 300, 0});
  states.push_back({"menu", "seven active badges", 4, 300, 7});
  states.push_back({"settings", "open", 4, 1155, 0, [](Run& run) {
                      SettingsView::Instance()->OnSettingsButton();
                      run.Settle();
                    }});
  states.push_back({"countdown", "counting", 4, 1155, 0, [](Run& run) {
                      CountdownView::Instance()->Show();
                      // A short wait, so that the countdown is measured while it is still running.
                      run.Settle(0.4);
                    }});
  states.push_back({"tutorial", "in play", 1, 0, 0, [](Run& run) {
                      run.Play();
                      run.Settle(0.8);
                    }});
  for (int coins : {0, 100000})
    for (int tab = 0; tab < 3; ++tab)
      states.push_back({"shop",
                        std::string(ShopCategoryName(static_cast<ShopCategory>(tab))) +
                            (coins ? ", affordable" : ", nothing affordable"),
                        4, coins, 0, [tab](Run& run) {
                          ShopButtonView::Instance()->OnShopButton();
                          // The tab is selected after the shop phase has begun and the screen has
                          // settled, not while it is still opening.
                          run.Until([] { return FSMManager::Instance()->CurrentPhase() == GamePhase::SHOP; });
                          run.Settle();
                          ShopView::Instance()->OnSelectCategory(static_cast<ShopCategory>(tab));
                          run.Settle(1.5);
                        }});
  // Level 3 wins show the next milestone's card; past the last milestone no card.
  for (int level : {3, 120})
    for (int multiplier : {1, 2, 3, 4, 5, 6, 8, 10, 12})
      states.push_back(
          {"success",
           std::string("x").append(std::to_string(multiplier)).append(level == 3 ? " with cards" : " without cards"),
           level, 1155, 0, [multiplier](Run& run) { run.Win(multiplier); }});
  for (int level : {3, 120}) {
    const std::string cards = level == 3 ? ", with cards" : ", without cards";
    states.push_back({"test ad", "rewarded" + cards, level, 1155, 0, [](Run& run) {
                        run.Win(12);
                        SuccessView::Instance()->OnRewardButton();
                        // Half a second after the press falls within the ad's 2.0 seconds set in
                        // services.json, so the ad's own screen is what gets measured.
                        run.Settle(0.5);
                      }});
    states.push_back({"reward pop-up", "shown" + cards, level, 1155, 0, [](Run& run) {
                        run.Win(12);
                        SuccessView::Instance()->OnRewardButton();
                        // The pop-up appears some time after the press, once the ad has run, so
                        // this waits for the view and not for a fixed time.
                        run.Until([] { return RewardPopupView::Instance()->IsVisible(); });
                        run.Settle();
                      }});
    states.push_back({"success", "x12 after a claim" + cards, level, 1155, 0, [](Run& run) {
                        run.Win(12);
                        SuccessView::Instance()->OnRewardButton();
                        run.Until([] { return RewardPopupView::Instance()->IsVisible(); });
                        run.Settle();
                        RewardPopupView::Instance()->OnClaim();
                        // Waits for the credit itself, then a further second, so that the success
                        // screen is measured with its new amount at rest.
                        run.Until([] { return SuccessView::Instance()->IsRewardCredited(); });
                        run.Settle(1.0);
                      }});
  }
  // Nothing affordable, so the bot goes straight to play.
  states.push_back({"success", "x12 after a played level", 3, 0, 0, [](Run& run) { run.PlayThrough(false, 12); }});
  // A real run with a deliberate miss; the entry after it forces the failure phase from a level
  // that was not played.
  states.push_back({"failure", "after a missed jump", 4, 0, 0, [](Run& run) { run.PlayThrough(true, 0); }});
  states.push_back({"failure", "shown", 4, 1155, 0, [](Run& run) {
                      run.Play();
                      FSMManager::Instance()->ChangePhase(GamePhase::FAILURE);
                      run.Settle();
                    }});
  // Makes the enter step for one of three moments: 0 stops before the chest is touched, 1 presses
  // the first chest and stops after 0.8 seconds, 2 waits 6 seconds for the opening to end.
  auto chest = [](int opened) {
    return [opened](Run& run) {
      run.Play();
      FSMManager::Instance()->ChangePhase(GamePhase::CHEST);
      run.Settle();
      if (opened == 0) return;
      ChestView::Instance()->OnChestButton(0);
      run.Settle(opened == 1 ? 0.8 : 6.0);
    };
  };
  states.push_back({"chest", "before opening", 3, 1155, 0, chest(0)});
  states.push_back({"chest", "opening", 3, 1155, 0, chest(1)});
  states.push_back({"chest", "after opening", 3, 1155, 0, chest(2)});
  return states;
}

// The colours the scene may show behind a screen: every zone's sky, fog and sand.
std::vector<engine::Color> SceneColors() {
  std::vector<engine::Color> colors;
  // Reads through the current assets, so a Run must be alive when this is called.
  for (const auto& zone : engine::Assets::Current().LoadAllData<ZoningData>("Zonings")) {
    colors.push_back(zone->m_FogColor);
    colors.push_back(zone->m_SandAlbedo);
    // The fallback colour has a red of -1, which no real colour has; a material without the
    // property is recognised by it and adds nothing.
    if (zone->m_SkyboxMaterial)
      for (const char* name : {"_TopColor", "_HorizonColor", "_BottomColor"})
        if (const engine::Color c = zone->m_SkyboxMaterial->GetColor(name, engine::Color{-1.0f, 0.0f, 0.0f, 0.0f});
            c.r >= 0.0f)
          colors.push_back(c);
  }
  return colors;
}

// "menu-level-4-1155-coins-9x16.png": lower case, every run of other characters one dash.
std::string PictureName(const State& state, const Shape& shape) {
  // "level 4, 1155 coins" becomes "level-4-1155-coins": the comma adds a dash and the space after
  // it adds none, as the name already ends in one. "9:19.5" becomes "9-19-5".
  std::string name;
  auto append = [&name](std::string_view part) {
    if (!name.empty()) name += '-';
    for (const char c : part) {
      // The cast is needed because std::isalnum is undefined for a negative char.
      if (std::isalnum(static_cast<unsigned char>(c)))
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      else if (!name.empty() && name.back() != '-')
        name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
  };
  append(state.screen);
  append(state.name);
  append(shape.name);
  return name + ".png";
}

}  // namespace

// Returns 1 for a finding, for a state that could not be reached, and for a screenshot or its
// directory that could not be made; otherwise 0.
int RunLayoutCheck(const CommandLine& line) {
  // At the default width of 1080 the heights are 1920, 2340, 2520 and 1440.
  const int width = line.windowWidth > 0 ? line.windowWidth : 1080;
  // The process id keeps two checks running at once out of each other's directory.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("straddle-layout-" + std::to_string(getpid()));
  engine::LogCapture quiet;  // the game's own log lines are not findings
  int findings = 0;
  int checked = 0;
  std::vector<engine::Color> scene;
  std::error_code error;
  // create_directories also returns false when the directory already exists, so the error code
  // decides whether it failed.
  if (!line.screenshots.empty() && !std::filesystem::create_directories(line.screenshots, error) && error) {
    std::fprintf(stderr, "straddle: --screenshots: cannot make %s: %s\n", line.screenshots.string().c_str(),
                 error.message().c_str());
    return 1;
  }
  for (const State& state : States()) {
    // A plain substring match on "screen, name": "success, x1" selects x1 and also x10 and x12.
    if (!line.only.empty() && (state.screen + ", " + state.name).find(line.only) == std::string::npos) continue;
    Run run(line, dir, state.level, state.coins, state.activeBonuses);
    if (run.Ok() && state.enter) state.enter(run);
    if (!run.Ok()) {
      std::printf("%s, %s: the state could not be reached\n", state.screen.c_str(), state.name.c_str());
      // An unreachable state counts as a finding, so it cannot pass unnoticed in the exit code,
      // and the remaining states are still checked.
      ++findings;
      continue;
    }
    // Loaded once, from the first state that came up, because the assets need a live Run; later
    // states reuse the colours.
    if (scene.empty()) scene = SceneColors();
    const LayoutInspector inspector(scene);
    for (const Shape& shape : c_Shapes) {
      const int height = static_cast<int>(std::lround(static_cast<float>(width) * shape.heightPerWidth));
      engine::Screen::SetSize(width, height);
      // A notch and a home bar as on today's tall phones.
      engine::Screen::SetSafeAreaInsets(shape.notch
                                            ? engine::SafeAreaInsets{.top = 0.12f * static_cast<float>(width),
                                                                     .bottom = 0.087f * static_cast<float>(width)}
                                            : engine::SafeAreaInsets{});
      // One frame at the new size: screens that size their pages or follow the screen in their own
      // step (the shop's pages are as wide as its canvas) catch up, as they would on the phone.
      run.Driver().Step();
      // Has to follow the step, so that the rectangles measured, and the picture taken, already
      // reflect what the screens changed in that frame.
      engine::LayoutRebuilder::Rebuild(run.Driver().GetWorld());
      for (const std::string& finding : inspector.Inspect(run.Driver().GetWorld())) {
        std::printf("%s %dx%d, %s, %s: %s\n", shape.name, width, height, state.screen.c_str(), state.name.c_str(),
                    finding.c_str());
        ++findings;
      }
      // A picture that cannot be written ends the whole check, after the scratch directory is
      // removed.
      if (!line.screenshots.empty() &&
          !CaptureOffscreen(run.Driver().GetApp(), line.screenshots / PictureName(state, shape))) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
        return 1;
      }
      ++checked;
    }
    // The insets are static and outlive the Run. Clearing them lets the next state load without a
    // notch, whichever shape stands last in the table.
    engine::Screen::SetSafeAreaInsets({});
  }
  // The overload with an error code does not throw, so a failed clean-up leaves the result as it
  // is.
  std::filesystem::remove_all(dir, error);
  // checked counts pairs of state and shape. A reached state adds four, so the division gives the
  // number of states, without the unreached ones.
  std::printf("layout check: %d screen states at %d shapes, %d findings\n", checked / 4, 4, findings);
  return findings == 0 ? 0 : 1;
}

}  // namespace straddle
