// The authored track content: every pattern builds, moves the level on and
// only asks for landings the stance can make (tiles, springs and their far
// rows, the whole swing of moving tiles, every tutorial target).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "elements/JumpTile.h"
#include "elements/MoveTiles.h"
#include "elements/PatternElement_JumpTiles.h"
#include "elements/PatternElement_MegaJump.h"
#include "elements/PatternElement_TutoJumpTile.h"
#include "elements/SpringTile.h"
#include "elements/TutoJumpTile.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "level/Pattern.h"
#include "level/ScriptedLevel.h"
#include "player/Player.h"
#include "support/RightStancePlay.h"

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

      // The body lands on landing; some right-foot position within reach
      // must be less than tolerance from x.
      auto expectReachable = [&](const Component& target, float x, float landing, float tolerance) {
        const float offset = x - landing;
        EXPECT_TRUE(offset + tolerance > reach.x && offset - tolerance < reach.y)
            << target.GetGameObject().Name() << " at " << offset << " from where the body lands";
      };
      auto expectTilesReachable = [&](const std::vector<JumpTile*>& tiles, float landing) {
        EXPECT_FALSE(tiles.empty());
        for (JumpTile* tile : tiles)
          expectReachable(*tile, tile->GetTransform().Position().x, landing, tile->m_HalfWidth + c_FootSize);
      };

      if (auto* row = dynamic_cast<PatternElement_JumpTiles*>(element)) {
        expectTilesReachable(row->m_Tiles, at.x);
        // Moving tiles: both ends of the widest swing.
        if (auto* moving = row->GetComponent<MoveTiles>()) {
          for (float swing : {moving->m_MoveOffset.x, moving->m_MoveOffset.y}) {
            JumpTile& left = *moving->m_LeftTile;
            JumpTile& right = *moving->m_RightTile;
            expectReachable(left, left.GetTransform().Position().x + swing, at.x, left.m_HalfWidth + c_FootSize);
            expectReachable(right, right.GetTransform().Position().x - swing, at.x, right.m_HalfWidth + c_FootSize);
          }
        }
      } else if (auto* mega = dynamic_cast<PatternElement_MegaJump*>(element)) {
        // The spring takes no foot tolerance; the far row is met where the thrown jump lands.
        const SpringTile& spring = *mega->m_SpringTile;
        expectReachable(spring, spring.GetTransform().Position().x, at.x, spring.m_HalfWidth);
        const Vector3 target = mega->m_TargetTr->Position();
        EXPECT_GT(target.z, at.z);
        if (i + 1 < pattern->m_Elements.size()) {
          EXPECT_LT(target.z, pattern->m_Elements[i + 1]->GetTransform().Position().z);
        }
        expectTilesReachable(mega->m_Tiles, target.x);
      } else if (auto* tuto = dynamic_cast<PatternElement_TutoJumpTile*>(element)) {
        // Every target the tutorial gives: the wide one and both ends of the narrow range.
        TutoJumpTile& tile = *tuto->m_TutoJumpTile;
        for (float target : {2.0f, 0.75f, 1.25f}) {
          tuto->InitSigns(target);
          expectReachable(tile, tile.m_RightSignTr->Position().x, at.x, tile.m_SignRadius);
        }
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

TEST_F(ContentTest, TheSampleScriptedLevelPlacesPatternsWithElements) {
  std::shared_ptr<ScriptedLevel> sample = assets().LoadData<ScriptedLevel>("Level/Scripted/Sample");
  ASSERT_NE(sample, nullptr);
  EXPECT_FALSE(sample->m_Patterns.empty());
  for (const auto& pattern : sample->m_Patterns) {
    GameObject* object = pattern->Instantiate(m_Driver.GetWorld(), Vec::Zero, Rot::Identity);
    ASSERT_NE(object, nullptr) << pattern->Path();
    EXPECT_FALSE(object->GetComponent<Pattern>()->m_Elements.empty()) << pattern->Path();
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

// A whole generated level, played with the stance that puts the right foot
// where each element asks for it (BotFootTarget): the level must be won.
class GeneratedLevelTest : public ::testing::TestWithParam<int> {};

TEST_P(GeneratedLevelTest, IsWonWithTheRightStanceAtEveryRow) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  ASSERT_TRUE(testing_support::LoadGameLevel(driver, GetParam()));
  EXPECT_EQ(testing_support::PlayWithTheRightStance(driver), GamePhase::SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Levels, GeneratedLevelTest, ::testing::Values(2, 6, 12, 30));

}  // namespace
