// A chest's opening, step by step, on the authored chest: the lid, the
// effect's fades, the card that pops at a quarter of its size and flies up
// turning three times, and the completion at the very end.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Light.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "rewards/Chest.h"
#include "rewards/ChestCard.h"

using namespace straddle;

namespace {

// Holds one chest made from its authored template, without a scene around it. Tests call Open()
// and step game time, then read the chest's parts and m_Completions to see how far the opening has
// come.
class ChestTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::shared_ptr<const Template> chest = Assets::Current().LoadTemplate("Rewards/Chest");
    ASSERT_TRUE(chest);
    GameObject* object = Instantiate(chest, nullptr);
    ASSERT_NE(object, nullptr);
    m_Chest = object->GetComponent<Chest>();
    ASSERT_NE(m_Chest, nullptr);
    // One frame passes so that the chest's first-frame work is done before a test opens it.
    m_Driver.Step();
  }

  // Alpha is read from the material that is drawn, so a fade that never reached the renderer would
  // be noticed.
  float EffectAlpha() const {
    return m_Chest->m_OpenEffectRenderer->DrawnMaterial(0)->GetColor(Chest::c_ColorProperty).a;
  }
  float GlowAlpha() const {
    return m_Chest->m_OpenSpriteRenderer->DrawnMaterial(0)->GetColor(Chest::c_ColorProperty).a;
  }
  void Open() {
    // Completions are counted, not flagged, so a repeated call shows up as 2.
    m_Chest->Open("Sprites/Coin", "x50", [this] { ++m_Completions; });
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  Chest* m_Chest = nullptr;
  int m_Completions = 0;
};

// Seen into the open chest, the tops of its boxes (wood, dark inside, gold
// bands and rim) never share a plane where they overlap: coplanar faces
// flicker against each other.
TEST_F(ChestTest, TheTopsOfTheChestsBoxesNeverShareAPlaneWhereTheyOverlap) {
  Transform* model = m_Chest->GetTransform().Find("Model");
  ASSERT_NE(model, nullptr);
  struct Top {
    std::string name;
    float y;
    Vector2 min, max;  // the footprint in x and z
  };
  std::vector<Top> tops;
  for (Transform* part : model->Children()) {
    const Renderer* renderer = part->GetGameObject().GetComponent<Renderer>();
    if (!renderer || renderer->Mesh() != "box") continue;
    // Half the scale is the distance from centre to face for a box one unit wide, and rotation is
    // ignored. A part at y 0.25 with height 0.5 has its top at 0.5.
    const Vector3 p = part->LocalPosition(), half = part->LocalScale() * 0.5f;
    tops.push_back(
        {part->GetGameObject().Name(), p.y + half.y, {p.x - half.x, p.z - half.z}, {p.x + half.x, p.z + half.z}});
  }
  // Without this check, a renamed mesh would leave the list empty and the loops below would pass
  // without comparing anything.
  ASSERT_GE(tops.size(), 3u);
  for (size_t i = 0; i < tops.size(); ++i)
    for (size_t j = i + 1; j < tops.size(); ++j) {
      const Top& a = tops[i];
      const Top& b = tops[j];
      // The y of min and max holds z here. The comparisons are strict, so boxes that only touch,
      // such as x from 0 to 1 and from 1 to 2, do not count as overlapping.
      const bool overlap = a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
      if (overlap) {
        EXPECT_GT(std::fabs(a.y - b.y), 0.004f) << a.name << " and " << b.name;
      }
    }
}

TEST_F(ChestTest, TheLidOpensAndTheEffectFadesInOverHalfASecond) {
  EXPECT_FALSE(m_Chest->m_OpenGo->ActiveSelf());
  EXPECT_FALSE(m_Chest->m_Light->IsEnabled());
  Open();
  EXPECT_TRUE(m_Chest->m_OpenGo->ActiveSelf());
  m_Driver.Step();
  EXPECT_TRUE(m_Chest->m_Animator->IsInState("Open"));
  // With the frame before it, about 0.22 s of the 0.5 s fade have passed, near 0.43 if the fade is
  // even. The wide bounds leave room for easing.
  m_Driver.StepSeconds(0.2);
  EXPECT_GT(EffectAlpha(), 0.3f);
  EXPECT_LT(EffectAlpha(), 0.7f);
  EXPECT_FLOAT_EQ(GlowAlpha(), EffectAlpha());
  // Now about 0.62 s in, past the end of the fade: alpha must rest at exactly 1, and the card is
  // not due until 2 s.
  m_Driver.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(EffectAlpha(), 1.0f);
  EXPECT_FALSE(m_Chest->m_Card);
}

TEST_F(ChestTest, TheCardPopsAtAQuarterOfItsSizeThenFliesUpTurningThreeTimesToItsFullSize) {
  const float openedAt = Time::TimeSinceStart();
  Open();
  ASSERT_TRUE(m_Driver.StepUntil([&] { return bool(m_Chest->m_Card); }, 60 * 3));
  // Half a second of fade-in, then 1.5 s.
  EXPECT_NEAR(Time::TimeSinceStart() - openedAt, 2.0f, 0.05f);
  ChestCard& card = *m_Chest->m_Card;
  const Transform& transform = card.GetTransform();
  EXPECT_EQ(transform.Parent(), m_Chest->m_PopCardSpot);
  EXPECT_EQ(card.m_RewardText->GetText(), "x50");
  EXPECT_EQ(card.m_RewardImage->Sprite(), "Sprites/Coin");
  EXPECT_TRUE(m_Chest->m_Light->IsEnabled());
  // Sizes are compared with the chest's stored base scale, so rescaling the authored card does not
  // break the test.
  const Vector3 base = m_Chest->m_CardBaseScale;
  EXPECT_NEAR(transform.LocalScale().x, base.x * 0.25f, 1e-4f);

  // The yaw turned through, frame by frame, until the completion.
  float turned = 0.0f;
  float lastYaw = 0.0f;
  bool effectDone = false;
  for (int frame = 0; m_Completions == 0 && frame < 60 * 5; ++frame) {
    m_Driver.Step();
    // Latched once the effect object is switched off. Turning is counted only from then on, with
    // lastYaw still 0, so the card has to face forward until that moment.
    effectDone = effectDone || !m_Chest->m_OpenGo->ActiveSelf();
    if (!effectDone) continue;
    const Vector3 forward = transform.LocalRotation() * Vector3(0.0f, 0.0f, 1.0f);
    const float yaw = std::atan2(forward.x, forward.z) * 180.0f / Mathf::PI;
    float step = yaw - lastYaw;
    // Yaw jumps from 180 to -180, so the difference is unwrapped: 170 to -170 gives -340, plus 360
    // is a step of 20. This works while the card turns less than half a turn per frame.
    if (step < -180.0f) step += 360.0f;
    if (step > 180.0f) step -= 360.0f;
    turned += step;
    lastYaw = yaw;
    ASSERT_LT(turned, 1081.0f);
  }
  EXPECT_EQ(m_Completions, 1);
  // The sum is needed because the final rotation looks the same after one turn or three.
  EXPECT_NEAR(turned, 1080.0f, 1.0f);
  EXPECT_NEAR(transform.LocalPosition().y, Chest::c_CardFlightHeight, 1e-3f);
  EXPECT_NEAR(transform.LocalScale().x, base.x, 1e-4f);
  EXPECT_FLOAT_EQ(EffectAlpha(), 0.0f);
  m_Driver.StepSeconds(1.0);
  EXPECT_EQ(m_Completions, 1);
}

TEST_F(ChestTest, TheWholeOpeningTakesAboutThreeAndAHalfSecondsOfGameTime) {
  Open();
  m_Driver.StepSeconds(3.3);
  EXPECT_EQ(m_Completions, 0);
  m_Driver.StepSeconds(0.4);
  EXPECT_EQ(m_Completions, 1);
}

TEST_F(ChestTest, AChestDestroyedWhileOpeningNeverCompletes) {
  Open();
  // At 2.5 s the card has popped and is in flight, with the completion still about a second away.
  // Stepping 3 s more goes well past that time.
  m_Driver.StepSeconds(2.5);
  World::Current().Destroy(&m_Chest->GetGameObject());
  m_Driver.StepSeconds(3.0);
  EXPECT_EQ(m_Completions, 0);
}

}  // namespace
