// Level generation: groups, level ranges, length, safe start, intro
// patterns, seeding and the end of the level.

#include <gtest/gtest.h>

#include <cmath>

#include "LevelFixture.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "level/Pattern.h"

namespace level_test {
namespace {

using GenerationTest = LevelFixture;

// Writes small pattern files, loads a level through the fixture and checks what the generator
// placed, queued and saved. Groups are named by a single letter that also starts their patterns'
// names, so this helper can read the group off a placed pattern. Most tests change the manager's
// fields or the pattern files first and call Load afterwards, because generation happens during
// the load. They then look at the order of placed patterns, the element queue, the end position
// and the stored "LastPattern".
char GroupOf(const std::string& pattern) { return pattern[0]; }

TEST(LevelRangeTest, BothBoundsAreInclusiveAndNegativeOnesAreOpen) {
  struct Case {
    Vector2Int range;
    int level;
    bool admitted;
  };
  // A range of {3, -1} has no upper end, {-1, 5} no lower one, and {4, 4} admits level 4 alone.
  const Case cases[] = {
      {{3, -1}, 2, false}, {{3, -1}, 3, true},  {{3, -1}, 500, true}, {{-1, 5}, 2, true},
      {{-1, 5}, 5, true},  {{-1, 5}, 6, false}, {{-1, -1}, 1, true},  {{4, 4}, 4, true},
      {{4, 4}, 3, false},  {{4, 4}, 5, false},  {{0, 2}, 0, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelRangeAdmits(c.range, c.level), c.admitted) << c.range.x << ".." << c.range.y << " at " << c.level;
}

TEST_F(GenerationTest, GroupsKeepOnlyThePatternsThatAdmitTheLevelAndEmptyGroupsVanish) {
  WritePattern("Patterns/A/A0", {-1, 4}, 1.0f);
  WritePattern("Patterns/A/A1", {5, -1}, 1.0f);
  WritePattern("Patterns/B/B0", {9, 9}, 1.0f);
  WritePattern("Patterns/B/B1", {9, -1}, 1.0f);
  // At level 5, A0 (up to 4) drops out and A1 (from 5) stays. Both patterns of B need level 9, so
  // the group goes as a whole and C moves up to index 1.
  GameManager& level = Load(5);
  ASSERT_EQ(level.m_LevelGenerator.m_PatternGroups.size(), 2u);
  EXPECT_EQ(level.m_LevelGenerator.m_PatternGroups[0]->m_GroupName, "A");
  ASSERT_EQ(level.m_LevelGenerator.m_PatternGroups[0]->m_Patterns.size(), 1u);
  EXPECT_EQ(level.m_LevelGenerator.m_PatternGroups[0]->m_Patterns[0]->Path(), "Patterns/A/A1");
  EXPECT_EQ(level.m_LevelGenerator.m_PatternGroups[1]->m_GroupName, "C");
  for (const std::string& name : RandomPatterns()) EXPECT_NE(name, "A0");
}

TEST_F(GenerationTest, PatternsThatAreNotPlacedAreNeverCreated) {
  WritePattern("Patterns/B/B0", {50, -1}, 1.0f);
  Load(3);
  for (const std::string& name : PlacedPatterns()) EXPECT_NE(name, "B0");
}

TEST_F(GenerationTest, TheLengthWalksTheCurveOverTheCap) {
  // Unit patterns after a unit first pattern: the number of patterns before
  // the end one is ceil(L).
  struct Case {
    int level;
    int cap;
    nlohmann::json curve;
    size_t patterns;
  };
  const nlohmann::json linear = {{0, 0, 1, 1}, {1, 1, 1, 1}};
  const Case cases[] = {
      {2, 20, linear, 6},                          // t = 1/20: L = 0.5 + 100 / 20
      {6, 10, linear, 51},                         // t = 1/2
      {11, 10, linear, 101},                       // t = 1
      {40, 10, linear, 101},                       // clamped to 1
      {6, 10, {{0, 0, 4, 4}, {1, 4, 4, 4}}, 101},  // curve values above 1 are clamped
  };
  // The curve is read at t = (level - 1) / cap, at most 1, and its value picks a point in the
  // length range. Level 2 with cap 20 gives 0.5 + 0.05 * 100 = 5.5, so patterns start at 0 to 5
  // and there are six, the first included. The steep curve gives 2 at t = 1/2, is cut to 1, and so
  // reaches 100.5.
  for (const Case& c : cases) {
    Restart();
    m_GameManagerFields["m_LevelLengthRange"] = {0.5, 100.5};
    m_GameManagerFields["m_LevelLengthCap"] = c.cap;
    m_GameManagerFields["m_LevelLengthCurve"] = c.curve;
    Load(c.level);
    // First, the regular patterns, then End.
    EXPECT_EQ(PlacedPatterns().size(), c.patterns + 1) << "level " << c.level << " cap " << c.cap;
    EXPECT_EQ(PlacedPatterns().front(), "First");
    EXPECT_EQ(PlacedPatterns().back(), "End");
  }
}

TEST_F(GenerationTest, NoRandomPickRepeatsTheGroupBeforeIt) {
  // Equal ends make the length the same for every level: 31 unit patterns, of which the first is
  // fixed and 30 are picked.
  m_GameManagerFields["m_LevelLengthRange"] = {30.5, 30.5};
  for (int level = 2; level < 30; ++level) {
    GameManager& manager = Load(level, "B");
    const std::vector<std::string> picks = RandomPatterns();
    ASSERT_FALSE(picks.empty());
    EXPECT_NE(GroupOf(picks[0]), 'B') << "level " << level << " opened with the remembered group";
    for (size_t i = 1; i < picks.size(); ++i) EXPECT_NE(GroupOf(picks[i]), GroupOf(picks[i - 1])) << "level " << level;
    // Generation saves the new opening group in the store, while the generator's field keeps the
    // group that was remembered when loading.
    EXPECT_EQ(manager.m_LevelGenerator.m_LastIntroGroup->m_GroupName, "B");
    EXPECT_EQ(store().GetString("LastPattern"), std::string(1, GroupOf(picks[0])));
  }
}

TEST_F(GenerationTest, AnUnknownRememberedGroupAvoidsNothing) {
  GameManager& manager = Load(4, "Gone");
  EXPECT_EQ(manager.m_LevelGenerator.m_LastIntroGroup, nullptr);
  EXPECT_EQ(RandomPatterns().size(), 10u);
}

// The rule against repeating a group has to yield when there is no other, or no pick could be
// made.
TEST_F(GenerationTest, ASingleGroupServesEveryPickEvenRightAfterItself) {
  m_GameManagerFields["m_PatternCategories"] = {"A"};
  GameManager& manager = Load(7, "A");
  ASSERT_EQ(manager.m_LevelGenerator.m_PatternGroups.size(), 1u);
  const std::vector<std::string> picks = RandomPatterns();
  EXPECT_EQ(picks.size(), 10u);
  for (const std::string& pick : picks) EXPECT_EQ(GroupOf(pick), 'A');
}

TEST_F(GenerationTest, SafeStartOpensWithFiveSafePatternsAndStretchesTheLevel) {
  // Safe patterns of 10, L = 100, start 0: regular patterns until z reaches 200.
  m_GameManagerFields["m_LevelLengthRange"] = {100, 100};
  for (const char* group : {"A", "B", "C"})
    for (int i = 0; i < 2; ++i)
      WritePattern(std::string("Patterns/") + group + "/" + group + std::to_string(i), {-1, -1}, 10.0f);
  Load(5);
  SetBonus("SafeStart", 2);
  GameManager& manager = Reload();

  const std::vector<std::string> placed = PlacedPatterns();
  ASSERT_GE(placed.size(), 6u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(placed[i], "Safe");
  EXPECT_EQ(std::count(placed.begin(), placed.end(), "First"), 0);
  EXPECT_EQ(RandomPatterns().size(), 15u);
  // Five patterns of length 10 move the start to 50. From there to 200 leaves 150, which makes the
  // 15 regular patterns counted above.
  EXPECT_FLOAT_EQ(manager.m_StartZ, 50.0f);
  EXPECT_FLOAT_EQ(manager.m_ElementQueue.m_EndPos.z, 200.0f + 1.0f + 1.0f);
  // The first queued elements are the safe patterns' own.
  PatternElement* first = manager.GoToNextElement();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetTransform().Parent()->GetGameObject().Name(), "Safe");
}

TEST_F(GenerationTest, TheIntroPatternFollowsTheFirstRightAfterItsMilestone) {
  WriteProgression({{{"m_Level", 3}, {"m_Title", "Three"}}, {{"m_Level", 4}, {"m_IntroPattern", "Patterns/C/C1"}}});
  // The milestone at level 4 takes effect in level 5, and the remembered group is A. The intro C1
  // counts as the opening pick: "C" is stored, and the pattern after it must come from another
  // group.
  GameManager& manager = Load(5, "A");
  EXPECT_EQ(manager.m_LevelGenerator.m_IntroPattern->Path(), "Patterns/C/C1");
  const std::vector<std::string> placed = PlacedPatterns();
  ASSERT_GE(placed.size(), 3u);
  EXPECT_EQ(placed[0], "First");
  EXPECT_EQ(placed[1], "C1");
  EXPECT_EQ(store().GetString("LastPattern"), "C");
  EXPECT_NE(GroupOf(placed[2]), 'C');

  // Level 5 has no milestone, so level 6 opens without an intro pattern.
  Load(6, "A");
  EXPECT_EQ(gameManager().m_LevelGenerator.m_IntroPattern, nullptr);
}

TEST_F(GenerationTest, AnIntroPatternNoGroupHoldsIsPlacedAndTheFirstPickNamesTheGroup) {
  WritePattern("Patterns/Fixed/Intro", {-1, -1}, 1.0f);
  WriteProgression({{{"m_Level", 9}, {"m_IntroPattern", "Patterns/Fixed/Intro"}}});
  Load(10, "B");
  const std::vector<std::string> placed = PlacedPatterns();
  ASSERT_GE(placed.size(), 3u);
  EXPECT_EQ(placed[1], "Intro");
  // prev is still the remembered group.
  EXPECT_NE(GroupOf(placed[2]), 'B');
  EXPECT_EQ(store().GetString("LastPattern"), std::string(1, GroupOf(placed[2])));
}

TEST_F(GenerationTest, TheSameLevelGeneratesTheSameSequenceWithTheSameDraws) {
  auto snapshot = [this] {
    std::vector<std::string> names = PlacedPatterns();
    // Comparing the draws as well as the names shows that the elements' own random values repeat,
    // not just the choice of patterns.
    for (MarkerElement* element : world().FindObjectsOfType<MarkerElement>())
      names.push_back(std::to_string(element->m_Draw));
    return names;
  };
  // Without a fixed length, level 15 could be longer than level 8 and the two sequences would
  // differ in size.
  m_GameManagerFields["m_LevelLengthRange"] = {40.5, 40.5};
  Load(8, "A");
  const std::vector<std::string> first = snapshot();
  Load(8, "A");
  EXPECT_EQ(snapshot(), first);
  // Levels seven slots apart share a seed.
  Load(15, "A");
  EXPECT_EQ(snapshot(), first);
}

TEST_F(GenerationTest, PatternsStartWhereTheLastEndedAndTheEndLiesOneUnitBeyondTheEndObject) {
  // Regular patterns end one unit higher than they start, the first a quarter.
  for (const char* group : {"A", "B", "C"})
    for (int i = 0; i < 2; ++i)
      WritePattern(std::string("Patterns/") + group + "/" + group + std::to_string(i), {-1, -1}, 2.0f, {0.5f, 1.0f});
  WritePattern("Patterns/Fixed/First", {-1, -1}, 1.0f, {0.25f});
  // The height of 7 is there to be ignored: it would show in the end object's y if the end pattern
  // counted.
  WritePattern("Patterns/Fixed/End", {-1, -1}, 3.0f, {7.0f});
  m_GameManagerFields["m_StartZ"] = 4;
  GameManager& manager = Load(3);

  // From z 4 until 14.5: the first pattern, five of length 2, then the end.
  std::vector<Pattern*> patterns = world().FindObjectsOfType<Pattern>();
  ASSERT_EQ(patterns.size(), 7u);
  float y = 0.0f;
  float z = 4.0f;
  for (size_t i = 0; i < patterns.size(); ++i) {
    EXPECT_EQ(patterns[i]->GetTransform().Position(), Vector3(0.0f, y, z)) << i << " " << patterns[i]->Name();
    z += patterns[i]->m_Length;
    if (i == 0)
      y += 0.25f;
    else if (i + 1 < patterns.size())
      y += 1.0f;  // the end pattern leaves the height alone
  }
  // In numbers: z runs from 4 to 5 over the first pattern, to 15 over five of length 2, and to 18
  // over the end pattern; y is 0.25 + 5 * 1 = 5.25. The end object stands at (0, 5.25, 18), and
  // the level's end lies at z 19.
  GameObject* end = world().Find("EndObject");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->GetTransform().Position(), Vector3(0.0f, y, z));
  EXPECT_EQ(manager.m_ElementQueue.m_EndPos, end->GetTransform().Position() + Vector3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(manager.GetEndPos(), manager.m_ElementQueue.m_EndPos);
}

TEST_F(GenerationTest, TheQueueHoldsEveryElementInOrderAndRunsDryQuietly) {
  GameManager& manager = Load(2);
  std::vector<MarkerElement*> created = world().FindObjectsOfType<MarkerElement>();
  ASSERT_EQ(manager.m_ElementQueue.m_Elements.size(), created.size());
  // Each call takes the front element off the queue, so creation order and play order have to
  // agree. Once empty, it keeps returning null.
  for (MarkerElement* element : created) EXPECT_EQ(manager.GoToNextElement(), element);
  EXPECT_EQ(manager.GoToNextElement(), nullptr);
  EXPECT_EQ(manager.GoToNextElement(), nullptr);
  EXPECT_TRUE(manager.m_ElementQueue.m_Elements.empty());
}

TEST_F(GenerationTest, LevelOneIsTheTutorialAndGeneratesNothingHere) {
  GameManager& manager = Load(1);
  EXPECT_TRUE(manager.m_IsTuto);
  EXPECT_TRUE(PlacedPatterns().empty());
  EXPECT_TRUE(manager.m_ElementQueue.m_Elements.empty());
  // A second load shows that the tutorial flag is worked out again and not carried over.
  Load(2);
  EXPECT_FALSE(gameManager().m_IsTuto);
}

TEST_F(GenerationTest, ABrokenPatternIsRefusedAtLoadAndGenerationStillEnds) {
  // A pattern of length 0 wouldn't move z forward, so a walk towards a target length could go on
  // without end if it were placed.
  m_Dir.Write("Patterns/A/A0.json",
              R"({"name": "A0", "components": [{"type": "Pattern", "m_Length": 0, "m_Elements": []}]})");
  m_Dir.Write("Patterns/B/B0.json",
              R"({"name": "B0", "components": [{"type": "Pattern", "m_Length": 2, "m_Elements": []}]})");
  m_Dir.Write("Patterns/C/C0.json", R"({"name": "C0"})");
  LogCapture log;
  GameManager& manager = Load(5);
  // Each group still has its second pattern, so one bad file doesn't cost the whole group.
  EXPECT_EQ(manager.m_LevelGenerator.m_PatternGroups.size(), 3u);
  EXPECT_FALSE(log.Lines().empty());
  EXPECT_EQ(PlacedPatterns().back(), "End");
}

}  // namespace
}  // namespace level_test
