// The magnet's look: rings that grow and fade, and the spinning magnet object.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "rewards/Magnet.h"
#include "rewards/MagnetCircle.h"
#include "support/TempDir.h"

using namespace straddle;

namespace {

// Checks the ring's growth and fade, and the magnet object that turns and sheds such rings, on
// small templates written to a temporary folder. At 1/64 s a frame, a step is exact in floats and
// a ring of one second lasts 64 steps, so the expected values can be worked out by hand. A test
// creates its object from a template, steps the driver, and reads transforms and material values
// between steps.
constexpr double c_Step = 1.0 / 64.0;

class MagnetTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_Dir.Write("Ring.json", R"({
      "name": "Ring",
      "components": [{"type": "MagnetCircle", "m_Renderer": "", "m_MaxAlpha": 0.8, "m_Duration": 1,
                      "m_ScaleRange": [1, 3], "m_ScaleCurve": [[0, 0, 1, 1], [1, 1, 1, 1]]},
                     {"type": "Renderer", "m_Mesh": "ring", "m_Materials": ["RingMaterial"]}]})");
    m_Dir.Write("RingMaterial.json", R"({"shader": "Lit"})");
    m_Dir.Write("Magnet.json", R"({
      "name": "Magnet",
      "components": [{"type": "Magnet", "m_ModelTr": "Model", "m_MagnetCircle": "Ring"}],
      "children": [{"name": "Model", "position": [0, 0.5, 0]}]})");
    m_Driver = std::make_unique<HeadlessDriver>(
        HeadlessOptions{.assetRoot = m_Dir.Path(), .step = c_Step, .loadBuildScenes = false});
    m_Driver->Step();
  }
  GameObject* Create(const char* path) {
    return Instantiate(Assets::Current().LoadTemplate(path), Vector3(0, 1, 0), Rot::Identity);
  }

  testing_support::TempDir m_Dir;
  std::unique_ptr<HeadlessDriver> m_Driver;
};

TEST_F(MagnetTest, ARingGrowsHoldsItsOpacityForHalfItsLifeThenFadesAndGoes) {
  GameObject* object = Create("Ring");
  ASSERT_NE(object, nullptr);
  Ref<GameObject> alive(object);
  MagnetCircle* ring = object->GetComponent<MagnetCircle>();
  // Taken before GetMaterial gives the ring its own copy, and held by a shared_ptr so that it can
  // still be checked after the ring is gone.
  const std::shared_ptr<Material> shared = ring->m_Renderer->GetSharedMaterial();
  Material* material = ring->m_Renderer->GetMaterial();
  ring->Play();  // the first step: 1/64 of its life

  struct Case {
    int frames;  // after Play's own step
    float alpha;
    float scale;
  };
  int stepped = 0;
  // With Play's step, frame 47 is step 48 of 64, t = 0.75. The scale is 1 + 2 * 0.75 = 2.5, and
  // the opacity is halfway through its fade, 0.8 / 2 = 0.4.
  for (const Case& c : {Case{15, 0.8f, 1.5f}, Case{31, 0.8f, 2.0f}, Case{47, 0.4f, 2.5f}, Case{63, 0.0f, 3.0f}}) {
    m_Driver->Step(c.frames - stepped);
    stepped = c.frames;
    EXPECT_NEAR(material->GetFloat(MagnetCircle::c_AlphaMaxProperty), c.alpha, 1e-5f) << c.frames;
    EXPECT_NEAR(object->GetTransform().LocalScale().x, c.scale, 1e-5f) << c.frames;
    EXPECT_NEAR(material->GetFloat(MagnetCircle::c_RimPowerProperty), 2.0f * c.scale, 1e-5f) << c.frames;
    EXPECT_TRUE(alive.IsAlive()) << c.frames;
  }
  // The ring survives the step on which it reaches full size and zero opacity, and goes on the
  // next. Its material is not read after this.
  m_Driver->Step();
  EXPECT_FALSE(alive.IsAlive());
  // Only the ring's own copy changed.
  ASSERT_NE(shared, nullptr);
  EXPECT_FALSE(shared->HasProperty(MagnetCircle::c_AlphaMaxProperty));
}

TEST_F(MagnetTest, TheMagnetTurnsOnceASecondAndShedsARingEveryThreeQuartersOfASecond) {
  GameObject* object = Create("Magnet");
  ASSERT_NE(object, nullptr);
  Magnet* magnet = object->GetComponent<Magnet>();
  int made = 0;
  float previousYaw = 0.0f;
  float turned = 0.0f;
  for (int frame = 1; frame <= 198; ++frame) {  // 3.1 seconds, rounded up to whole frames
    m_Driver->Step();
    // New rings are tagged as they are counted; each sits where the model does.
    for (Transform* child : object->GetTransform().Children()) {
      GameObject& ring = child->GetGameObject();
      if (!ring.GetComponent<MagnetCircle>() || !ring.Tag().empty()) continue;
      // Rings live one second and come every 0.75, so the early ones are gone by the end and must
      // be counted as they appear. The tag keeps a ring from being counted again on later frames.
      ring.SetTag("seen");
      ++made;
      EXPECT_EQ(child->LocalPosition(), Vector3(0, 0.5f, 0));
    }
    const float yaw = magnet->m_ModelTr->EulerAngles().y;
    float delta = yaw - previousYaw;
    // The yaw wraps at 360. A frame turns the model by about 5.6 degrees, so a step from 357 to
    // 2.6 reads as -354.4 and is brought back to 5.6.
    if (delta < -180.0f) delta += 360.0f;
    if (delta > 180.0f) delta -= 360.0f;
    turned += delta;
    previousYaw = yaw;
  }
  // 198 frames are 3.09 seconds, which holds rings at 0.75, 1.5, 2.25 and 3. A ring at the very
  // start would make five.
  EXPECT_EQ(made, 4);
  // Once a second, less the frame on which each turn's clock restarts.
  EXPECT_NEAR(turned / 360.0f, 3.1f, 0.1f);
}

}  // namespace
