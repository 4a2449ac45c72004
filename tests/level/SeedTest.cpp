// Seeds: one per level slot, repeating every count levels.

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "level/SeedManager.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

class SeedTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The count of 3 differs from the four seeds on purpose, to show that slots wrap by the length
    // of the list.
    m_Dir.Write("Seeds.json", R"({"m_SeedCount": 3, "m_LevelSeeds": [101, 202, 303, 404]})");
    m_Dir.Write("Empty.json", R"({"m_LevelSeeds": []})");
    m_Driver = std::make_unique<HeadlessDriver>(HeadlessOptions{.assetRoot = m_Dir.Path(), .loadBuildScenes = false});
    m_Seeds = m_Driver->GetWorld().CreateGameObject("Seeds")->AddComponent<SeedManager>();
    m_Seeds->m_SeedData = Assets::Current().LoadData<SeedData>("Seeds");
  }
  // Four draws serve as a fingerprint of the generator's state, and taking them advances it.
  static std::vector<int> Draws() {
    std::vector<int> draws;
    for (int i = 0; i < 4; ++i) draws.push_back(Random::Range(0, 1000000));
    return draws;
  }
  static std::vector<int> DrawsOfSeed(int seed) {
    Random::InitState(seed);
    return Draws();
  }

  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
  SeedManager* m_Seeds = nullptr;
};

TEST_F(SeedTest, ALevelPlaysWithTheSeedOfItsSlot) {
  struct Case {
    int level;
    int seed;
  };
  // The slot is the level modulo 4, brought into range for negatives: level 9 gives slot 1, and so
  // does -3, where a plain % would give -3.
  for (const Case& c : {Case{1, 202}, Case{3, 404}, Case{4, 101}, Case{9, 202}, Case{0, 101}, Case{-3, 202}}) {
    m_Seeds->Init(c.level);
    // Drawn before DrawsOfSeed, which reseeds the same shared generator.
    const std::vector<int> level = Draws();
    EXPECT_EQ(level, DrawsOfSeed(c.seed)) << "level " << c.level;
  }
}

TEST_F(SeedTest, ResetLeavesTheLevelSequence) {
  m_Seeds->Init(2);
  const std::vector<int> level = Draws();
  m_Seeds->Reset();
  EXPECT_NE(Draws(), level);
}

// Here m_SeedCount decides the size: the four loaded seeds become three, and a count of 0 leaves
// an empty list.
TEST_F(SeedTest, RandomizingMakesSeedCountFreshSeeds) {
  SeedData& data = *m_Seeds->m_SeedData;
  data.RandomizeSeeds();
  ASSERT_EQ(data.m_LevelSeeds.size(), 3u);
  for (int seed : data.m_LevelSeeds) EXPECT_GE(seed, 0);
  data.m_SeedCount = 0;
  data.RandomizeSeeds();
  EXPECT_TRUE(data.m_LevelSeeds.empty());
}

TEST_F(SeedTest, AnEmptySeedListIsRefusedAtLoad) {
  // The capture must exist before the load to receive its message.
  LogCapture log;
  EXPECT_EQ(Assets::Current().LoadData<SeedData>("Empty"), nullptr);
  EXPECT_TRUE(log.Contains("m_LevelSeeds"));
}

}  // namespace
