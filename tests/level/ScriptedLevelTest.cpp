// A scripted level replaces generation: the first pattern, the scripted ones
// in order, then the end object.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "engine/Transform.h"
#include "level/Pattern.h"

namespace level_test {
namespace {

class ScriptedLevelTest : public LevelFixture {
protected:
  void Script(const nlohmann::json& patterns) {
    m_Dir.Write("Level/Scripted/Test.json", nlohmann::json{{"m_Patterns", patterns}}.dump());
    m_GameManagerFields["m_DebugLevel"] = "Level/Scripted/Test";
  }
  Vector3 PatternAt(const std::string& name) {
    for (Pattern* pattern : world().FindObjectsOfType<Pattern>())
      if (pattern->Name() == name) return pattern->GetTransform().Position();
    ADD_FAILURE() << name << " was not placed";
    return Vector3(0.0f);
  }
};

TEST_F(ScriptedLevelTest, PlaysTheFirstPatternThenTheScriptedOnesAndTheEnd) {
  // A0 ends 2 units up; C1 comes twice.
  WritePattern("Patterns/A/A0", {50, 60}, 4.0f, {0.5f, 2.0f});
  Script({"Patterns/A/A0", "Patterns/C/C1", "Patterns/C/C1"});
  GameManager& level = Load(5, "B");

  EXPECT_FALSE(level.m_IsTuto);
  EXPECT_EQ(PlacedPatterns(), (std::vector<std::string>{"First", "A0", "C1", "C1"}));
  EXPECT_EQ(PatternAt("A0"), Vector3(0, 0, 1));
  // The first pattern leaves the height alone; the scripted ones carry it on.
  EXPECT_EQ(level.m_ElementQueue.m_Elements.size(), 1u + 2u + 1u + 1u);
  EXPECT_EQ(level.m_ElementQueue.m_Elements.back()->GetTransform().Position().y, 2.0f);
  EXPECT_EQ(level.m_LevelGenerator.m_GenPos, Vector3(0, 2, 7));
  EXPECT_EQ(level.m_ElementQueue.m_EndPos, Vector3(0, 2, 8));
  ASSERT_EQ(world().CountObjectsOfType<Pattern>(), 4);
  // No generation: the remembered group stays.
  EXPECT_EQ(store().GetString("LastPattern"), "B");
}

TEST_F(ScriptedLevelTest, ReplacesTheTutorialToo) {
  Script({"Patterns/B/B0"});
  GameManager& level = Load(1);
  EXPECT_FALSE(level.m_IsTuto);
  EXPECT_EQ(PlacedPatterns(), (std::vector<std::string>{"First", "B0"}));
}

TEST_F(ScriptedLevelTest, AnEmptyScriptPlaysTheFirstPatternAndTheEnd) {
  Script(nlohmann::json::array());
  GameManager& level = Load(4);
  EXPECT_EQ(PlacedPatterns(), std::vector<std::string>{"First"});
  EXPECT_EQ(level.m_ElementQueue.m_Elements.size(), 1u);
  EXPECT_EQ(level.m_ElementQueue.m_EndPos, Vector3(0, 0, 2));
}

}  // namespace
}  // namespace level_test
