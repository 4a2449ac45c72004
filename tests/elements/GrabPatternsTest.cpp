// The authored hand-grab patterns: each is crossed with the bot's stance,
// and every zipline bar and pendulum arm rests where its ride will take it
// up, so nothing jumps on the ride's first frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "elements/HandGrabFixture.h"
#include "elements/PatternElement_Pendulum.h"
#include "elements/PatternElement_Zipline.h"
#include "level/Pattern.h"
#include "support/PlayerTestAccess.h"

namespace hand_grab_test {
namespace {

// Finds the pattern files under Patterns/Grabs and runs two checks on each, with the pattern
// placed at the world's origin. The crossing check queues the pattern's elements, hands the player
// the first one, then steers and steps frame by frame until no element is left, the run fails or
// the frames run out. The rest check reads the transforms straight after the build, without a
// step. Paths are sorted because directory order is unspecified, and carry no extension, as
// LoadTemplate is given them.
std::vector<std::string> GrabPatternPaths() {
  const std::filesystem::path root(STRADDLE_ASSET_ROOT);
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(root / "Patterns" / "Grabs")) {
    if (entry.path().extension() != ".json") continue;
    paths.push_back("Patterns/Grabs/" + entry.path().stem().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class GrabPatternsTest : public HandGrabFixture, public ::testing::WithParamInterface<std::string> {
protected:
  // Null when the template does not build or its root object carries no Pattern.
  Pattern* PlacePattern() {
    GameObject* object =
        Assets::Current().LoadTemplate(GetParam())->Instantiate(m_Driver.GetWorld(), Vec::Zero, Rot::Identity);
    return object ? object->GetComponent<Pattern>() : nullptr;
  }

  // What the headless bot does with its finger, without the finger: the
  // right foot straight to where the current element wants it.
  void Steer() {
    Player& p = player();
    auto* element = dynamic_cast<PatternElement*>(p.CurrentElement());
    float footX = 0.0f;
    // The order matters: element is tested before it is used, and footX is read only after
    // BotFootTarget returned true. Otherwise the foot keeps its last offset.
    if (!element || !p.IsInputting() || !element->BotFootTarget(p, false, footX)) return;
    // Foot offsets are stored unscaled, so the world distance from the body is divided by the
    // scale factor.
    const float offset = (footX - Body().Position().x) / Player::c_RefScaleFactor;
    // Clamped to the player's own range, so a target beyond the stance's reach is not met by
    // cheating.
    PlayerTestAccess::FootOffset(p) = Mathf::Clamp(offset, p.m_FootOffsetRange.x, p.m_FootOffsetRange.y);
  }
};

TEST_P(GrabPatternsTest, IsCrossedWithTheBotsStanceMeetingEveryElementInOrder) {
  Pattern* pattern = PlacePattern();
  ASSERT_NE(pattern, nullptr);
  bool hasGrab = false;
  for (PatternElement* element : pattern->m_Elements) {
    GameManager::Instance()->m_ElementQueue.m_Elements.push_back(element);
    // Collected over the whole pattern: one hand-grab element is enough, but a pattern without one
    // does not belong in this folder.
    hasGrab = hasGrab || dynamic_cast<PatternElement_HandGrab*>(element);
  }
  EXPECT_TRUE(hasGrab);

  // Steer does nothing unless the player is inputting, so this comes before the first frame.
  PlayerTestAccess::IsInputting(player()) = true;
  player().GoToNextElement();
  std::vector<PatternElement*> met;
  // At most 64 * 60 = 3840 frames, so a stuck player ends the loop; the checks after it tell the
  // three endings apart.
  for (int frame = 0; frame < 64 * 60 && player().CurrentElement() && Phase() != GamePhase::FAILURE; ++frame) {
    // Recorded on change only, so an element held for many frames appears once.
    if (met.empty() || met.back() != player().CurrentElement())
      met.push_back(dynamic_cast<PatternElement*>(player().CurrentElement()));
    // Before the step, so that the frame is played with the stance the current element asks for.
    Steer();
    m_Driver.Step();
  }
  EXPECT_NE(Phase(), GamePhase::FAILURE);
  EXPECT_EQ(player().CurrentElement(), nullptr) << "the pattern was not crossed in time";
  // Compares pointers in order: a skipped, repeated or swapped element fails even when the player
  // got across.
  EXPECT_EQ(met, pattern->m_Elements);
}

TEST_P(GrabPatternsTest, BarsAndArmsRestAtTheirPathsStart) {
  Pattern* pattern = PlacePattern();
  ASSERT_NE(pattern, nullptr);
  for (PatternElement* element : pattern->m_Elements) {
    SCOPED_TRACE(element->GetGameObject().Name());
    if (auto* zip = dynamic_cast<PatternElement_Zipline*>(element)) {
      ExpectNear(zip->m_HandBar->Position(), zip->GetWorldPath().GetPointAtDistance(0.0f) + zip->m_BarOffset);
    } else if (auto* pendulum = dynamic_cast<PatternElement_Pendulum*>(element)) {
      const Vector3 pivot = pendulum->m_PendulumTr->Position();
      // Only the direction from the pivot is compared, so the arm's length plays no part. The arm
      // hangs along its local down axis, and its rotation must turn that axis towards the path's
      // start.
      const Vector3 toStart = Vec::Normalized(pendulum->GetWorldPath().GetPointAtDistance(0.0f) - pivot);
      ExpectNear(pendulum->m_PendulumTr->Rotation() * Vec::Down, toStart);
    }
  }
}

// File stems become test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grabs, GrabPatternsTest, ::testing::ValuesIn(GrabPatternPaths()),
                         [](const auto& infoIn) { return std::filesystem::path(infoIn.param).stem().string(); });

}  // namespace
}  // namespace hand_grab_test
