// The currency burst: coins out in the screen plane, spinning whole turns,
// then into the top-right corner at a hundredth of their size, gone before
// the end step runs; each drawn where an object of the coin template would be.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/InstancedRenderer.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "presentation/CurrencyBlaster.h"

using namespace straddle;

namespace {

class CurrencyBlasterTest : public ::testing::Test {
protected:
  void SetUp() override {
    GameObject* cameraObject = world().CreateGameObject("MainCamera");
    cameraObject->SetTag("MainCamera");
    m_Camera = cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0.0f, 3.0f, -5.0f});
    GameObject* blasterObject = world().CreateGameObject("CurrencyBlaster", &cameraObject->GetTransform());
    blasterObject->GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
    m_Blaster = blasterObject->AddComponent<CurrencyBlaster>();
    m_Blaster->m_CurrencyPrefab = Assets::Current().LoadTemplate("Rewards/BurstCoin");
    m_Blaster->m_BlastRadiusRange = {5.0f, 5.0f};
    m_Blaster->m_MovementCurve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
    m_Blaster->m_CornerMovementCurve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
    m_Blaster->m_MainCamera = m_Camera;
    m_Driver.Step();
  }

  World& world() { return m_Driver.GetWorld(); }

  // A coin in flight: its local pose under the blaster and where that is.
  struct Coin {
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale;
    Vector3 position;
  };
  std::vector<Coin> Coins() const {
    std::vector<Coin> coins;
    for (const CurrencyBlaster::RuntimeCurrency& c : m_Blaster->Coins())
      coins.push_back({c.m_Local.position, c.m_Local.rotation, c.m_Local.scale,
                       m_Blaster->GetTransform().TransformPoint(c.m_Local.position)});
    return coins;
  }
  std::vector<InstancedRenderer*> CoinRenderers() const {
    return m_Blaster->GetGameObject().GetComponents<InstancedRenderer>();
  }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  Camera* m_Camera = nullptr;
  CurrencyBlaster* m_Blaster = nullptr;
};

TEST_F(CurrencyBlasterTest, NCoinsAreCreatedAndAllDestroyedBeforeTheEndStepRunsOnce) {
  for (int amount : {0, 1, 12}) {
    SCOPED_TRACE(amount);
    int ends = 0;
    size_t coinsAtEnd = 99;
    m_Blaster->Blast(amount, [&] {
      ++ends;
      coinsAtEnd = Coins().size();
    });
    EXPECT_EQ(Coins().size(), static_cast<size_t>(amount));
    m_Driver.StepSeconds(m_Blaster->m_MovementDuration + m_Blaster->m_PauseDuration +
                         m_Blaster->m_CornerMovementDuration + 0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(coinsAtEnd, 0u);
  }
}

TEST_F(CurrencyBlasterTest, TheBurstEndsOneUnitOutInTheScreenPlaneAfterWholeTurns) {
  m_Blaster->m_FlipCountRange = {1, 3};
  m_Blaster->m_PauseDuration = 0.5f;
  m_Blaster->Blast(30, nullptr);
  // In the pause after the burst.
  m_Driver.StepSeconds(m_Blaster->m_MovementDuration + 0.1);
  ASSERT_EQ(Coins().size(), 30u);
  for (const Coin& coin : Coins()) {
    EXPECT_NEAR(glm::length(coin.localPosition), 1.0f, 1e-4f);
    EXPECT_NEAR(coin.localPosition.z, 0.0f, 1e-5f);
    // Whole turns end where they began.
    EXPECT_NEAR(std::fabs(glm::dot(coin.localRotation, Quaternion(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-4f);
  }
}

TEST_F(CurrencyBlasterTest, TheFlipCountIsDrawnBelowTheUpperBound) {
  // A curve held at a quarter: one turn shows 90 degrees, two 180, three would show 270.
  m_Blaster->m_FlipCountRange = {1, 3};
  m_Blaster->m_MovementCurve = AnimationCurve({{0.0f, 0.25f}, {1.0f, 0.25f}});
  m_Blaster->Blast(40, nullptr);
  int one = 0, two = 0;
  for (const Coin& coin : Coins()) {
    const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(coin.localRotation.w))) * 180.0f / 3.14159265f;
    if (std::fabs(angle - 90.0f) < 1.0f) ++one;
    if (std::fabs(angle - 180.0f) < 1.0f) ++two;
  }
  EXPECT_EQ(one + two, 40);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, 0);
}

TEST_F(CurrencyBlasterTest, AtTheEndOfTheFlightCoinsAreAHundredthOfTheirSizeAtTheTopRightCorner) {
  m_Blaster->Blast(5, nullptr);
  const Vector3 startScale = Coins().front().localScale;
  // The last frame the coins are seen, just before they go.
  std::vector<Vector3> scales, positions;
  for (int frame = 0; frame < 600 && Coins().size() == 5; ++frame) {
    scales.clear();
    positions.clear();
    for (const Coin& coin : Coins()) {
      scales.push_back(coin.localScale);
      positions.push_back(coin.position);
    }
    m_Driver.Step();
  }
  ASSERT_TRUE(Coins().empty());
  ASSERT_EQ(scales.size(), 5u);
  for (size_t i = 0; i < scales.size(); ++i) {
    EXPECT_NEAR(scales[i].x, startScale.x * CurrencyBlaster::c_CornerScale, 1e-5f);
    const Vector3 screen = m_Camera->WorldToScreenPoint(positions[i]);
    EXPECT_NEAR(screen.x, 0.95f * static_cast<float>(Screen::Width()), 1.0f);
    EXPECT_NEAR(screen.y, 0.95f * static_cast<float>(Screen::Height()), 1.0f);
    EXPECT_NEAR(screen.z, m_Blaster->GetTransform().LocalPosition().z, 1e-3f);
  }
}

// A coin is drawn where an object of the template at the coin's pose would
// draw its renderer, bit for bit: the camera's and the blaster's transforms,
// the coin's pose, then the template's child, multiplied in that order.
TEST_F(CurrencyBlasterTest, EachCoinIsDrawnWhereATemplateObjectAtItsPoseWouldBe) {
  m_Blaster->Blast(12, nullptr);
  m_Driver.StepSeconds(0.2);
  const std::vector<InstancedRenderer*> renderers = CoinRenderers();
  ASSERT_EQ(renderers.size(), 1u) << "the template has one renderer";
  const InstancedRenderer& drawn = *renderers.front();
  EXPECT_EQ(drawn.Mesh(), "cylinder");
  EXPECT_EQ(drawn.GetSharedMaterial(0), Assets::Current().LoadData<Material>("Rewards/Materials/BurstCoin"));
  ASSERT_EQ(drawn.Poses().size(), 12u);
  const Matrix4 blaster = m_Blaster->GetTransform().LocalToWorldMatrix();
  GameObject* object = Instantiate(m_Blaster->m_CurrencyPrefab, &m_Blaster->GetTransform());
  ASSERT_TRUE(object);
  const Transform& model = *object->GetTransform().Find("Model");
  for (size_t i = 0; i < drawn.Poses().size(); ++i) {
    const InstancedRenderer::Pose& pose = drawn.Poses()[i];
    const CurrencyBlaster::RuntimeCurrency& coin = m_Blaster->Coins()[i];
    EXPECT_EQ(pose.position, coin.m_Local.position);
    EXPECT_EQ(pose.rotation, coin.m_Local.rotation);
    EXPECT_EQ(pose.scale, coin.m_Local.scale);
    object->GetTransform().SetLocalPosition(pose.position);
    object->GetTransform().SetLocalRotation(pose.rotation);
    object->GetTransform().SetLocalScale(pose.scale);
    Matrix4 at = blaster * pose.Matrix();
    for (const Matrix4& offset : drawn.OffsetMatrices()) at = at * offset;
    EXPECT_EQ(at, model.LocalToWorldMatrix()) << "coin " << i;
  }
}

// Bursts at the same time keep their own coins; the template is built once
// and every burst draws through the same renderer.
TEST_F(CurrencyBlasterTest, OverlappingBurstsKeepTheirOwnCoinsAndShareOneRenderer) {
  m_Blaster->Blast(5, nullptr);
  m_Driver.StepSeconds(0.3);
  int secondEnds = 0;
  m_Blaster->Blast(7, [&] { ++secondEnds; });
  ASSERT_EQ(Coins().size(), 12u);
  // The first burst lands before the second.
  const double first = m_Blaster->m_MovementDuration + m_Blaster->m_PauseDuration + m_Blaster->m_CornerMovementDuration;
  m_Driver.StepSeconds(first - 0.3 + 0.05);
  ASSERT_EQ(secondEnds, 0);
  ASSERT_EQ(Coins().size(), 7u) << "the first burst's coins are gone";
  const std::vector<InstancedRenderer*> renderers = CoinRenderers();
  ASSERT_EQ(renderers.size(), 1u);
  ASSERT_EQ(renderers.front()->Poses().size(), 7u);
  for (size_t i = 0; i < 7; ++i)
    EXPECT_EQ(renderers.front()->Poses()[i].position, m_Blaster->Coins()[i].m_Local.position);
  m_Driver.StepSeconds(0.5);
  EXPECT_EQ(secondEnds, 1);
  EXPECT_TRUE(Coins().empty());
  EXPECT_TRUE(renderers.front()->Poses().empty());
  EXPECT_EQ(CoinRenderers().size(), 1u);
}

// A template that cannot be built gives no coins, and the burst still ends.
TEST_F(CurrencyBlasterTest, ACoinTemplateThatCannotBeBuiltGivesNoCoinsAndTheBurstStillEnds) {
  m_Blaster->m_CurrencyPrefab = nullptr;
  int ends = 0;
  m_Blaster->Blast(20, [&] { ++ends; });
  EXPECT_TRUE(Coins().empty());
  m_Driver.StepSeconds(m_Blaster->m_MovementDuration + m_Blaster->m_PauseDuration +
                       m_Blaster->m_CornerMovementDuration + 0.2);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(CoinRenderers().empty());
}

}  // namespace
