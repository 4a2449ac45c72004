// What the elements make heard and felt as the player goes through them: the
// jump sound and a light haptic when a jump-tile row is left behind, and the
// rolling loop of a lane that runs from its landing until it is passed.

#include <gtest/gtest.h>

#include <vector>

#include "ElementScene.h"
#include "elements/PatternElement_JumpTiles.h"
#include "elements/PatternElement_StraightLane.h"
#include "engine/platform/headless/HapticsRecorder.h"
#include "presentation/SoundManager.h"
#include "rewards/Currency.h"
#include "support/AudioRecorder.h"

namespace element_test {
namespace {

class ElementSoundTest : public ElementScene {
protected:
  // The generated level's pickups would ring on the way.
  void SetUp() override {
    ElementScene::SetUp();
    for (Currency* pickup : m_Driver.GetWorld().FindObjectsOfType<Currency>())
      m_Driver.GetWorld().DestroyImmediate(&pickup->GetGameObject());
  }

  // The player takes element from the queue, as in play; next follows it.
  void PlayQueued(PatternElement& element, PatternElement& next) {
    auto& queue = gameManager().m_ElementQueue.m_Elements;
    queue.clear();
    queue.push_back(&element);
    queue.push_back(&next);
    player().GoToNextElement();
  }

  PatternElement_JumpTiles& MakeRow(Vector3 position) {
    Json row = {{"name", "Row"},
                {"components", {{{"type", "PatternElement_JumpTiles"}, {"m_Tiles", {"Tile"}}}}},
                {"children", {TileNode("Tile", 0.5f, "")}}};
    auto* element = Make<PatternElement_JumpTiles>(row, position);
    EXPECT_NE(element, nullptr);
    return *element;
  }

  PatternElement_StraightLane& MakeLane(Vector3 position) {
    Json lane = {{"type", "PatternElement_StraightLane"},
                 {"m_BoardHeight", 0.5},
                 {"m_BoardTr", "Board"},
                 {"m_PathRenderers", {"Path"}},
                 {"m_EndDistance", 12.0}};
    Json root = {{"name", "Lane"}, {"components", {lane}}, {"children", {RendererNode("Path"), RendererNode("Board")}}};
    auto* element = Make<PatternElement_StraightLane>(root, position);
    EXPECT_NE(element, nullptr);
    return *element;
  }

  const std::string& Clip(const SoundEffect& sf) const { return sf.m_AudioClip->Name(); }
  SoundManager& sound() { return *SoundManager::Instance(); }

  testing_support::AudioRecorder m_Audio;
  HapticsRecorder m_Haptics;
};

TEST_F(ElementSoundTest, ElementsCacheTheScenesSoundAndHapticsManagers) {
  PatternElement_JumpTiles& row = MakeRow({0, 0, 8});
  EXPECT_EQ(row.m_SoundManager, SoundManager::Instance());
  EXPECT_NE(row.m_VibrationManager, nullptr);
}

TEST_F(ElementSoundTest, LeavingAJumpTileRowPlaysOneJumpSoundAndOneLightHaptic) {
  PatternElement_JumpTiles& row = MakeRow({0, 0, 8});
  PatternElement& next = QueueIdleElement({0, 0, 16});
  SetStance(0.5f);
  PlayQueued(row, next);
  // Nothing while the player is in the air.
  m_Driver.Step(5);
  EXPECT_TRUE(m_Audio.Played().empty());

  ASSERT_TRUE(StepUntilHandedOn(next));
  EXPECT_EQ(m_Audio.Clips(), std::vector<std::string>{Clip(sound().m_JumpSound)});
  EXPECT_EQ(m_Haptics.Played(), std::vector<HapticPreset>{HapticPreset::LIGHT_IMPACT});
}

TEST_F(ElementSoundTest, ALanesRollingLoopRunsFromItsLandingUntilItIsPassed) {
  PatternElement_StraightLane& lane = MakeLane({0, 0, 8});
  PatternElement& next = QueueIdleElement({0, 0, 40});
  const std::string& glide = Clip(sound().m_AutomaticSound);
  PlayQueued(lane, next);
  m_Driver.Step(5);
  EXPECT_EQ(m_Audio.Count(glide), 0);

  ASSERT_TRUE(StepUntilHandedOn(next));
  const int repeats = m_Audio.Count(glide);
  EXPECT_GT(repeats, 3);
  // Each repeat a little higher than the one before.
  const auto& played = m_Audio.Played();
  for (size_t i = 1; i < played.size(); ++i) EXPECT_GT(played[i].pitch, played[i - 1].pitch);

  m_Driver.StepSeconds(1.0);
  EXPECT_EQ(m_Audio.Count(glide), repeats);
}

}  // namespace
}  // namespace element_test
