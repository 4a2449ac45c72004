// The camera: framing by phase, the eased height, the frozen failure and the menu moves.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "rewards/BonusManager.h"

using namespace straddle;

namespace {

// Drives the real camera component through a headless world, one fixed frame at a time, and
// compares where it ends up with its own tuning fields. The fixture builds a small scene, detaches
// the player from phase changes so that nothing else moves it, and then changes phase through
// FSMManager. Each test sets an input such as the player's position, a target height or a
// field-of-view factor, steps the driver, and reads the result. The last test loads the full Game
// scene instead, to see the camera take up a swapped player. The step expected here has to match
// the driver's own, since the eased values are checked per frame.
constexpr float c_Dt = 1.0f / 60.0f;

class MainCameraTest : public ::testing::Test {
protected:
  // The scene is registered before it is loaded, and both singletons are read only after the load,
  // because the scene callback is what creates them. The closing step gives the camera one frame
  // before any test body runs.
  void SetUp() override {
    world().RegisterScene("Camera", [](World& world) {
      Instantiate(Assets::Current().LoadTemplate("Framework/Managers"));
      world.CreateGameObject("BonusManager")->AddComponent<BonusManager>();
      Instantiate(Assets::Current().LoadTemplate("Player/Player"));
      Instantiate(Assets::Current().LoadTemplate("Presentation/MainCamera"));
    });
    ASSERT_TRUE(m_Driver.LoadScene("Camera"));
    m_Camera = MainCamera::Instance();
    m_Player = Player::Instance();
    ASSERT_NE(m_Camera, nullptr);
    ASSERT_NE(m_Player, nullptr);
    ASSERT_EQ(m_Camera->m_Player.Get(), m_Player);
    // The player stands where the test puts it: it does not run the level.
    FSMManager::onGamePhaseChanged.Remove(m_Player);
    m_Driver.Step();
  }

  void Enter(GamePhase phase) { FSMManager::Instance()->ChangePhase(phase); }
  // Tests measure the transform of the inner camera that m_Camera holds, not that of the
  // MainCamera component's own object.
  Transform& cameraTr() { return m_Camera->m_Camera->GetTransform(); }
  Transform& playerTr() { return m_Player->GetTransform(); }
  float Fov() { return m_Camera->m_Camera->FieldOfView(); }

  World& world() { return m_Driver.GetWorld(); }
  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .loadBuildScenes = false}};
  MainCamera* m_Camera = nullptr;
  Player* m_Player = nullptr;
};

// Bounds the length of the difference, not each axis by itself. Angles passed in are compared as
// plain numbers, so 359.99 and 0 would count as far apart.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(glm::length(actual - expected), 0.0f, tolerance) << actual.x << ", " << actual.y << ", " << actual.z;
}

TEST_F(MainCameraTest, InGameItFollowsAcrossAndAlongButEasesItsHeight) {
  Enter(GamePhase::GAME);
  const Vector3 offset = m_Camera->m_InGameOffset;
  // Height 6 must not show in the result: X and Z follow the player in the same frame, while Y
  // depends on m_TargetHeight alone.
  playerTr().SetPosition({1.5f, 6.0f, 40.0f});  // in the air, mid-jump
  m_Driver.Step();
  ExpectNear(cameraTr().Position(), {1.5f + offset.x, offset.y, 40.0f + offset.z});
  ExpectNear(cameraTr().EulerAngles(), m_Camera->m_InGameRot, 1e-2f);

  // The player left an element 4 units up.
  m_Camera->m_TargetHeight = 4.0f;
  m_Driver.Step();
  // The height closes 2.5 / 60 of the gap per frame, so the first frame covers about 0.167 of the
  // 4 units. After 180 more frames about 0.002 is left, well inside the 0.01 allowed below.
  EXPECT_NEAR(cameraTr().Position().y, offset.y + 4.0f * 2.5f * c_Dt, 1e-4f);
  m_Driver.StepSeconds(3.0);
  EXPECT_NEAR(cameraTr().Position().y, offset.y + 4.0f, 0.01f);
}

TEST_F(MainCameraTest, AfterFailureTheCameraDoesNotMoveAtAll) {
  Enter(GamePhase::GAME);
  m_Camera->m_TargetHeight = 3.0f;
  // Ten frames leave the height about a third of the way to 3, so a camera that went on easing
  // after the failure would visibly move.
  m_Driver.Step(10);
  const Vector3 position = cameraTr().Position();
  const Quaternion rotation = cameraTr().Rotation();
  const float fov = Fov();

  Enter(GamePhase::FAILURE);
  // The field of view, the target height and the player's position are all changed after the
  // failure. The comparisons below are exact, so even a tiny drift from one of them is caught.
  m_Camera->SetFOVFactor(1.5f, 5.0f);
  m_Camera->m_TargetHeight = 9.0f;
  for (int i = 0; i < 30; ++i) {
    playerTr().Translate({0.2f, -0.3f, 0.5f});  // the body falls away
    m_Driver.Step();
  }
  EXPECT_EQ(cameraTr().Position(), position);
  EXPECT_EQ(cameraTr().Rotation(), rotation);
  EXPECT_EQ(Fov(), fov);
}

TEST_F(MainCameraTest, OnSuccessTheFramingEasesTowardsTheEndFraming) {
  Enter(GamePhase::GAME);
  m_Driver.Step();
  Enter(GamePhase::SUCCESS);
  const Vector3 from = m_Camera->m_InGameOffset;
  const Vector3 to = m_Camera->m_EndOffset;
  m_Driver.Step();
  // At a rate of 2 per second, one frame closes 1/30 of the gap between the two offsets.
  ExpectNear(m_Camera->m_PosOffset, from + (to - from) * (2.0f * c_Dt), 1e-4f);
  m_Driver.Step(59);
  // About 86% of the gap in the first second.
  const float covered = glm::length(m_Camera->m_PosOffset - from) / glm::length(to - from);
  // Sixty frames leave (29/30)^60, about 0.13 of the gap.
  EXPECT_NEAR(covered, 0.87f, 0.01f);
}

TEST_F(MainCameraTest, InTheChestPhaseItHoldsItsFramingAndKeepsFollowing) {
  Enter(GamePhase::SUCCESS);
  // Twenty frames stop the easing part-way, so framing that kept easing in the chest phase would
  // change the offsets compared below.
  m_Driver.Step(20);
  const Vector3 offset = m_Camera->m_PosOffset;
  const Vector3 rot = m_Camera->m_Rot;
  Enter(GamePhase::CHEST);
  m_Camera->m_TargetHeight = 2.0f;
  playerTr().SetPosition({0.0f, 0.0f, 12.0f});
  m_Driver.Step(20);
  EXPECT_EQ(m_Camera->m_PosOffset, offset);
  EXPECT_EQ(m_Camera->m_Rot, rot);
  EXPECT_NEAR(cameraTr().Position().z, 12.0f + offset.z, 1e-4f);
  // At the in-game rate the height would be near 1.15 after 20 frames, so 0.5 shows that it still
  // eases while the framing is held.
  EXPECT_GT(m_Camera->m_Height, 0.5f);
}

TEST_F(MainCameraTest, TheMoveToTheShopChangesThePhaseOnlyOnArrival) {
  FSMManager& fsm = *FSMManager::Instance();
  m_Camera->MainMenuToShop();
  EXPECT_TRUE(m_Camera->m_HasTransition);
  m_Driver.StepSeconds(m_Camera->m_TransitionDuration * 0.5);
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::MAIN_MENU);
  // Half-way along its own path, not at the menu framing.
  const Vector3 middle = (m_Camera->m_MainMenuOffset + m_Camera->m_ShopOffset) * 0.5f;
  ExpectNear(cameraTr().Position(), middle, 0.5f);  // give or take a frame

  // The two extra frames absorb rounding in the step count, so the arrival, and the phase change
  // that comes with it, has surely happened.
  m_Driver.StepSeconds(m_Camera->m_TransitionDuration * 0.5 + 2.0 / 60.0);
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::SHOP);
  EXPECT_FALSE(m_Camera->m_HasTransition);
  ExpectNear(cameraTr().Position(), m_Camera->m_ShopOffset);
  ExpectNear(cameraTr().EulerAngles(), m_Camera->m_ShopRot, 1e-2f);

  m_Camera->ShopToMainMenu();
  m_Driver.StepSeconds(m_Camera->m_TransitionDuration + 2.0 / 60.0);
  EXPECT_EQ(fsm.CurrentPhase(), GamePhase::MAIN_MENU);
  ExpectNear(cameraTr().Position(), m_Camera->m_MainMenuOffset);
}

TEST_F(MainCameraTest, TheFieldOfViewEasesToTheRequestedFactorAtTheRequestedRate) {
  Enter(GamePhase::GAME);
  const float start = m_Camera->m_StartFOV;
  m_Camera->SetFOVFactor(1.2f, 3.0f);
  m_Driver.StepSeconds(1.0);
  const float widened = Fov();
  // The factor multiplies m_StartFOV, not the current value. About 4.6% of the widening is left
  // after 60 frames, and the tolerance allows 6%.
  EXPECT_NEAR(widened, start * 1.2f, start * 0.2f * 0.06f);  // 1 - (1 - 3/60)^60 of the way

  m_Camera->SetFOVFactor(1.0f, 0.5f);
  m_Driver.StepSeconds(1.0);
  // The slow rate covers only about 40% of the way back in the same time.
  EXPECT_NEAR((widened - Fov()) / (widened - start), 0.40f, 0.02f);
}

// A phone taller than 9:16 sees the track as wide as a 9:16 one (the side
// chests and tiles stay on screen); a wider one keeps the authored height.
// The eased value is the 9:16 one, so a frozen failure frame follows a change
// of shape too.
TEST_F(MainCameraTest, TallerScreensWidenTheViewToKeepTheAuthoredWidth) {
  struct Shape {
    const char* name;
    int width, height;
    bool fitted;  // the vertical field of view grows
  };
  const float authored = m_Camera->m_StartFOV;
  // Half the view's width at distance 1: the tangent of half the vertical angle times the aspect.
  // Keeping this constant is what keeps the track equally wide; at 1080 by 2340 the tangent has to
  // grow by 0.5625 / 0.4615, about 1.22.
  const float across = std::tan(Mathf::Deg2Rad * authored * 0.5f) * MainCamera::c_AuthoredAspect;
  for (GamePhase phase : {GamePhase::MAIN_MENU, GamePhase::FAILURE})
    for (const Shape& shape : {Shape{"9:16", 1080, 1920, false}, Shape{"9:19.5", 1080, 2340, true},
                               Shape{"9:21", 1080, 2520, true}, Shape{"3:4", 1080, 1440, false}}) {
      SCOPED_TRACE(std::string(shape.name) + (phase == GamePhase::FAILURE ? " frozen" : ""));
      Enter(phase);
      Screen::SetSize(shape.width, shape.height);
      m_Driver.Step();
      const float aspect = static_cast<float>(shape.width) / static_cast<float>(shape.height);
      if (shape.fitted) {
        EXPECT_GT(Fov(), authored);
        EXPECT_NEAR(std::tan(Mathf::Deg2Rad * Fov() * 0.5f) * aspect, across, 1e-4f);
      } else {
        EXPECT_FLOAT_EQ(Fov(), authored);
      }
    }
  Screen::SetSize(1080, 1920);
  // An aspect of 0 cannot be divided by, so the authored angle comes back unchanged.
  EXPECT_FLOAT_EQ(MainCamera::WidthFittedFOV(authored, 0.0f), authored) << "a screen with no size";
}

}  // namespace

namespace {

TEST(MainCameraInGameSceneTest, ItFramesTheNewPlayerWhenTheLevelSwapsIt) {
  HeadlessDriver driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT}};
  ASSERT_TRUE(driver.LoadScene("Game"));
  driver.Step();
  MainCamera* camera = MainCamera::Instance();
  ASSERT_NE(camera, nullptr);
  Player* first = Player::Instance();
  ASSERT_EQ(camera->m_Player.Get(), first);

  GameManager::Instance()->ChangePlayer(Assets::Current().LoadTemplate("Player/Player"));
  driver.Step();
  // The first player may be gone after the swap, so its pointer is only compared as an address and
  // not followed.
  Player* second = Player::Instance();
  ASSERT_NE(second, first);
  EXPECT_EQ(camera->m_Player.Get(), second);
}

}  // namespace
