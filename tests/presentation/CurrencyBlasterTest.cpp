// The currency burst: coins out in the screen plane, spinning whole turns,
// then into the top-right corner at a hundredth of their size, destroyed
// before the end step runs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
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
  std::vector<Transform*> Coins() const { return m_Blaster->GetTransform().Children(); }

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
  const std::vector<Transform*> coins = Coins();
  // Halfway, each coin is half a turn, or a whole one, into its spin.
  m_Driver.StepSeconds(m_Blaster->m_MovementDuration + 0.1);
  for (Transform* coin : coins) {
    EXPECT_NEAR(glm::length(coin->LocalPosition()), 1.0f, 1e-4f);
    EXPECT_NEAR(coin->LocalPosition().z, 0.0f, 1e-5f);
    // Whole turns end where they began.
    EXPECT_NEAR(std::fabs(glm::dot(coin->LocalRotation(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f))), 1.0f, 1e-4f);
  }
}

TEST_F(CurrencyBlasterTest, TheFlipCountIsDrawnBelowTheUpperBound) {
  // A curve held at a quarter: one turn shows 90 degrees, two 180, three would show 270.
  m_Blaster->m_FlipCountRange = {1, 3};
  m_Blaster->m_MovementCurve = AnimationCurve({{0.0f, 0.25f}, {1.0f, 0.25f}});
  m_Blaster->Blast(40, nullptr);
  int one = 0, two = 0;
  for (Transform* coin : Coins()) {
    const float angle = 2.0f * std::acos(std::min(1.0f, std::fabs(coin->LocalRotation().w))) * 180.0f / 3.14159265f;
    if (std::fabs(angle - 90.0f) < 1.0f) ++one;
    if (std::fabs(angle - 180.0f) < 1.0f) ++two;
  }
  EXPECT_EQ(one + two, 40);
  EXPECT_GT(one, 0);
  EXPECT_GT(two, 0);
}

TEST_F(CurrencyBlasterTest, AtTheEndOfTheFlightCoinsAreAHundredthOfTheirSizeAtTheTopRightCorner) {
  m_Blaster->Blast(5, nullptr);
  const Vector3 startScale = Coins().front()->LocalScale();
  // The last frame the coins are seen, just before they go.
  std::vector<Vector3> scales, positions;
  for (int frame = 0; frame < 600 && Coins().size() == 5; ++frame) {
    scales.clear();
    positions.clear();
    for (Transform* coin : Coins()) {
      scales.push_back(coin->LocalScale());
      positions.push_back(coin->Position());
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

}  // namespace
