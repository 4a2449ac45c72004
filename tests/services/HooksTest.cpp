// The game-side hooks: the phase listener that reports games to the root,
// and the resource loader.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "ServicesFixture.h"
#include "engine/App.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "services/AResourcesManager.h"
#include "services/AnalyticsManager.h"
#include "services/QLDataManager.h"
#include "services/QLManager.h"
#include "services/TrackerManager.h"

using namespace straddle;
using namespace services_test;

namespace {

// Builds the part of the game scene that the phase hooks need, with the three managers on one
// object. A caller that wants a certain level stores it before calling.
FSMManager& MakeGameScene(World& world) {
  GameObject* managers = world.CreateGameObject("Managers");
  managers->AddComponent<SaveManager>();
  FSMManager* fsm = managers->AddComponent<FSMManager>();
  managers->AddComponent<TrackerManager>();
  return *fsm;
}

TEST(TrackerManagerTest, PlayingLevelFourAndFailingTellsTheRootThatLevelFourStartedAndWasLost) {
  ServicesFixture f;
  // Stored before the scene exists, so the level is there whenever SaveManager reads it.
  App::Current().Store().SetInt(SaveManager::c_LevelSaveKey, 4);
  FSMManager& fsm = MakeGameScene(f.Driver().GetWorld());
  f.Driver().Step();  // MAIN_MENU
  // Entering GAME starts a game on the root, and FAILURE below finishes it as lost; the test
  // itself never calls the root's start or finish.
  fsm.ChangePhase(GamePhase::GAME);
  EXPECT_TRUE(f.Root().HasGameStarted);
  fsm.ChangePhase(GamePhase::FAILURE);
  EXPECT_FALSE(f.Root().HasGameStarted);
  const SessionData& session = f.Analytics().GetSession();
  ASSERT_EQ(session.games.size(), 1u);
  EXPECT_EQ(session.games[0]->level, 4);
  EXPECT_EQ(session.games[0]->status, "LOSE");
  // The hook has no score to report, so the game carries 0.
  EXPECT_EQ(session.games[0]->score, 0.0f);
  EXPECT_EQ(f.Data().GetLevelPlayed(), 1);
  EXPECT_EQ(f.Data().GetLevelWon(), 0);
  EXPECT_EQ(f.Data().GetPlayerGameCount(), 1);
}

TEST(TrackerManagerTest, WithoutARootPhaseChangesOnlyReadTheLevel) {
  // A bare driver is used in place of ServicesFixture, so no root is created and the listener has
  // to cope with a null QLManager::instance.
  HeadlessDriver driver({.loadBuildScenes = false});
  App::Current().Store().SetInt(SaveManager::c_LevelSaveKey, 9);
  FSMManager& fsm = MakeGameScene(driver.GetWorld());
  driver.Step();
  ASSERT_EQ(QLManager::instance, nullptr);
  // Goes through the phases that would start or finish a game, and CHEST besides; each must pass
  // without touching the missing root.
  for (GamePhase phase : {GamePhase::GAME, GamePhase::SUCCESS, GamePhase::FAILURE, GamePhase::CHEST})
    fsm.ChangePhase(phase);
  EXPECT_EQ(TrackerManager::Instance()->CurrentLevel(), 9);
}

// --- Resource loader ------------------------------------------------------------

struct TipData : DataAsset {
  std::string m_Text;
  void Describe(Fields& f) override { f.Field("m_Text", m_Text); }
};

// A plain struct, not an asset: LoadJson fills it through Describe alone. The column count is
// required, so a file without it is not a valid layout.
struct Layout {
  int m_Columns = 0;
  void Describe(Fields& f) { f.Required("m_Columns", m_Columns); }
};

class ResourcesTest : public ::testing::Test {
protected:
  ResourcesTest() : m_F({.config = {{"activeLogs", 1}}}) {
    m_Loader = m_F.Driver().GetWorld().CreateGameObject("Loader")->AddComponent<AResourcesManager>();
  }
  // Paths are given as the loader takes them, relative to the assets folder, which here lies in
  // the fixture's own directory.
  void Write(const std::string& path, const std::string& text) { m_F.Dir().Write("assets/" + path, text); }

  ServicesFixture m_F;
  // Not owned here: the component belongs to the world of m_F and is valid only as long as that
  // is.
  AResourcesManager* m_Loader = nullptr;
};

TEST_F(ResourcesTest, LoadIteratorStopsAtTheFirstMissingNumber) {
  // Number 3 is left out on purpose. Counting from 1, the loader finds Tip1 and Tip2, misses Tip3
  // and stops, so Tip4 is never reached although it exists.
  for (const char* name : {"Tip1", "Tip2", "Tip4"}) Write(std::string("Tips/") + name + ".json", R"({"m_Text": "hi"})");
  LogCapture log;
  auto tips = m_Loader->LoadIterator<TipData>("Tips/Tip", 1);
  ASSERT_EQ(tips.size(), 2u);
  EXPECT_EQ(tips[0]->AssetName(), "Tip1");
  EXPECT_EQ(tips[1]->AssetName(), "Tip2");
  EXPECT_TRUE(log.Contains("[Gearloft - Ressource Loader] [Tips/Tip] : 2 TipData load !"));
  // The missing number is the normal end of the series and is not logged as an error.
  EXPECT_EQ(log.Count("Error"), 0);
}

TEST_F(ResourcesTest, LoadDictionaryMapsEveryAssetOfTheFolderByName) {
  for (const char* name : {"B", "A"}) Write(std::string("Tips/") + name + ".json", R"({"m_Text": "hi"})");
  auto byName = m_Loader->LoadDictionary<TipData>("Tips");
  ASSERT_EQ(byName.size(), 2u);
  // The key is the file name without folder or extension.
  EXPECT_EQ(byName.at("A")->AssetName(), "A");
}

TEST_F(ResourcesTest, LoadJsonAnswersNoneWithALogLineForAMissingOrBrokenFile) {
  Write("Data/Layout.json", R"({"m_Columns": 3})");
  Write("Data/Broken.json", R"({"m_Columns": )");
  // Valid JSON this time, but with text where a number belongs, so it is the reading of the field
  // that fails and not the parsing.
  Write("Data/WrongType.json", R"({"m_Columns": "three"})");
  LogCapture log;
  std::optional<Layout> good = m_Loader->LoadJson<Layout>("Data/Layout.json");
  // Checked with ASSERT because the next line reads through the optional, which must hold a value.
  ASSERT_TRUE(good);
  EXPECT_EQ(good->m_Columns, 3);
  EXPECT_FALSE(m_Loader->LoadJson<Layout>("Data/Nope.json"));
  EXPECT_TRUE(log.Contains("[JSON]: Data/Nope.json not found !"));
  EXPECT_FALSE(m_Loader->LoadJson<Layout>("Data/Broken.json"));
  EXPECT_TRUE(log.Contains("Data/Broken.json is not valid JSON"));
  EXPECT_FALSE(m_Loader->LoadJson<Layout>("Data/WrongType.json"));
}

TEST_F(ResourcesTest, TwoUnloadRequestsInOneFrameUnloadOnceOnTheNextUpdate) {
  Write("Tips/Tip1.json", R"({"m_Text": "hi"})");
  // A weak pointer, so that the test does not keep the asset in use; a shared one would prevent
  // the very unloading it waits for.
  std::weak_ptr<TipData> tip = m_Loader->Load<TipData>("Tips/Tip1");
  ASSERT_FALSE(tip.expired()) << "the asset cache holds it";
  // A request only sets a flag for the next update, so the second call adds nothing to the first.
  m_Loader->UnloadUnusedAssets();
  m_Loader->UnloadUnusedAssets();
  EXPECT_FALSE(tip.expired()) << "nothing is unloaded inside the request";
  m_F.Driver().Step();
  EXPECT_TRUE(tip.expired());
  // The flag is spent: an asset loaded now stays until asked again.
  std::weak_ptr<TipData> again = m_Loader->Load<TipData>("Tips/Tip1");
  m_F.Driver().Step();
  // Two requests counted one by one would unload this asset in the second frame; it stays because
  // the first update used up both.
  EXPECT_FALSE(again.expired());
}

}  // namespace
