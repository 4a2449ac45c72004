// The authored track content: every pattern builds, moves the level on and
// only asks for landings the stance can make.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "elements/JumpTile.h"
#include "elements/PatternElement_JumpTiles.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "level/Pattern.h"
#include "player/Player.h"

using namespace straddle;

namespace {

// Without bonuses.
constexpr float c_FootSize = 0.001f;

// Every pattern template under Patterns/, as asset paths.
std::vector<std::string> AllPatternPaths() {
  const std::filesystem::path root = std::filesystem::path(STRADDLE_ASSET_ROOT);
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Patterns")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::filesystem::path relative = std::filesystem::relative(entry.path(), root);
    relative.replace_extension();
    paths.push_back(relative.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class ContentTest : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  Assets& assets() { return m_Driver.GetApp().GetAssets(); }

  // The right foot's reach from the body's centre, as the player's stance allows it.
  Vector2 FootReach() {
    const nlohmann::json* player = assets().LoadJson("Player/Player");
    for (const auto& component : (*player)["components"])
      if (component["type"] == "Player") {
        const auto& range = component["m_FootOffsetRange"];
        return Vector2(range[0].get<float>(), range[1].get<float>()) * Player::c_RefScaleFactor;
      }
    ADD_FAILURE() << "Player/Player carries no Player";
    return Vector2(0.0f);
  }
};

TEST_F(ContentTest, EveryPatternBuildsAndEveryTileIsWithinTheStancesReach) {
  const std::vector<std::string> paths = AllPatternPaths();
  ASSERT_FALSE(paths.empty());
  const Vector2 reach = FootReach();

  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    LogCapture log;
    auto pattern_template = assets().LoadTemplate(path);
    ASSERT_NE(pattern_template, nullptr);
    GameObject* object = pattern_template->Instantiate(m_Driver.GetWorld(), Vec::Zero, Rot::Identity);
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

    Pattern* pattern = object->GetComponent<Pattern>();
    ASSERT_NE(pattern, nullptr);
    EXPECT_GT(pattern->m_Length, 0.0f);
    ASSERT_FALSE(pattern->m_Elements.empty());

    float lastZ = 0.0f;
    for (size_t i = 0; i < pattern->m_Elements.size(); ++i) {
      SCOPED_TRACE("element " + std::to_string(i));
      PatternElement* element = pattern->m_Elements[i];
      const Vector3 at = element->GetTransform().Position();
      // In traversal order, inside the pattern's own stretch.
      EXPECT_GT(at.z, lastZ);
      EXPECT_LE(at.z, pattern->m_Length);
      lastZ = at.z;

      auto* row = dynamic_cast<PatternElement_JumpTiles*>(element);
      if (!row) continue;
      EXPECT_FALSE(row->m_Tiles.empty());
      for (JumpTile* tile : row->m_Tiles) {
        // The body lands on the row; some right-foot position within reach must hold the tile.
        const float offset = tile->GetTransform().Position().x - at.x;
        const float tolerance = tile->m_HalfWidth + c_FootSize;
        EXPECT_TRUE(offset + tolerance > reach.x && offset - tolerance < reach.y)
            << tile->GetGameObject().Name() << " at " << offset << " from its row";
      }
    }
    m_Driver.GetWorld().DestroyImmediate(object);
  }
}

TEST_F(ContentTest, EveryPlayableLevelHasPatternsToChooseFrom) {
  // The level manager's groups; level 1 is the tutorial.
  for (int level = 2; level <= 60; ++level) {
    bool admitted = false;
    for (const char* group : {"Patterns/Beginner", "Patterns/Advanced"})
      for (const std::string& path : assets().ListFolder(group)) {
        auto description = PatternDescription::Read(*assets().LoadTemplate(path));
        admitted = admitted || (description && description->AdmitsLevel(level));
      }
    EXPECT_TRUE(admitted) << "level " << level;
  }
}

TEST_F(ContentTest, TheFinalJumpLandsOnTheEndPlatform) {
  auto end = assets().LoadTemplate("Level/End");
  ASSERT_NE(end, nullptr);
  ASSERT_NE(end->Instantiate(m_Driver.GetWorld(), Vec::Zero, Rot::Identity), nullptr);
  // The final jump aims one unit past the end object's origin.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 5, 1}, Vec::Down, hit, 10.0f));
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-4f);
}

// A whole generated level, played with the stance that puts the right foot on
// each row's first tile: the level must be won.
class GeneratedLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedLevelTest, IsWonWithTheRightStanceAtEveryRow) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  driver.GetApp().Store().SetInt("Level", GetParam());
  driver.GetWorld().RegisterScene("Game", [](World& _World) { Template::BuildScene(_World, "Scenes/Game"); });
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.Step();
  FSMManager& fsm = *FSMManager::Instance();
  fsm.ChangePhase(GamePhase::GAME);

  auto ended = [&] { return fsm.CurrentPhase() == GamePhase::SUCCESS || fsm.CurrentPhase() == GamePhase::FAILURE; };
  for (int frame = 0; frame < 60 * 120 && !ended(); ++frame) {
    Player& player = *Player::Instance();
    if (auto* row = dynamic_cast<PatternElement_JumpTiles*>(player.m_CurrentElement.Get())) {
      const float offset = row->m_Tiles.front()->GetTransform().Position().x - row->GetTransform().Position().x;
      // Within the stance's range, as a swipe would leave it.
      player.m_FootOffset = Mathf::Clamp(offset / Player::c_RefScaleFactor, player.m_FootOffsetRange.x,
                                         player.m_FootOffsetRange.y);
    }
    driver.Step();
  }
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevelTest, ::testing::Values(2, 6, 12, 30));

}  // namespace
