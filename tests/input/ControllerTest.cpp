// The touch controllers: what their receivers get, in each position unit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "input/ISwipeController.h"
#include "input/InputManager.h"
#include "input/Player_Position.h"
#include "input/Player_Swipe.h"
#include "input/Player_Tap.h"
#include "input/PositionController.h"
#include "input/SwipeController.h"
#include "input/TapController.h"

using namespace straddle;

namespace {

using PositionType = InputController::PositionType;

struct SwipeCall {
  std::string what;
  float value;
  bool operator==(const SwipeCall&) const = default;
};

void PrintTo(const SwipeCall& call, std::ostream* out) { *out << call.what << "(" << call.value << ")"; }

class SwipeRecorder : public Component, public ISwipeController {
public:
  std::vector<SwipeCall> m_Calls;
  void OnStartMove(float pos) override { m_Calls.push_back({"start", pos}); }
  void OnMove(float offset) override { m_Calls.push_back({"move", offset}); }
  void OnEndMove(float pos) override { m_Calls.push_back({"end", pos}); }
};

// The screen is 1080 x 1920; the camera sits at the origin looking along +z
// with a 60 degree vertical field of view, so at depth 10 the screen's half
// width is 10 tan(30) * 1080 / 1920 world units.
constexpr float c_Depth = 10.0f;
const float c_HalfWidthAtDepth = c_Depth * std::tan(30.0f * Mathf::Deg2Rad) * 1080.0f / 1920.0f;

class ControllerTest : public ::testing::Test {
protected:
  ControllerTest() {
    world().CreateGameObject("InputManager")->AddComponent<InputManager>();
    GameObject* camera = world().CreateGameObject("Camera");
    camera->SetTag(Camera::c_MainCameraTag);
    camera->AddComponent<Camera>();
  }

  World& world() { return m_Driver.GetWorld(); }

  // An object at the controller depth carrying a receiver and its controller.
  template <class Receiver, class Controller>
  Controller* Make(PositionType type, Vector3 position = {0, 0, c_Depth}) {
    GameObject* object = world().CreateGameObject("Controlled");
    object->GetTransform().SetPosition(position);
    object->AddComponent<Receiver>();
    Controller* controller = object->AddComponent<Controller>();
    controller->m_PositionType = type;
    return controller;
  }

  HeadlessDriver m_Driver{HeadlessOptions{.loadBuildScenes = false}};
};

TEST_F(ControllerTest, ASwipeReportsTheStartEachFramesMovementAndTheEnd) {
  SwipeController* swipe = Make<SwipeRecorder, SwipeController>(PositionType::SCREEN);
  swipe->m_Sensitivity = 2.0f;
  SwipeRecorder& receiver = *swipe->GetComponent<SwipeRecorder>();

  m_Driver.PointerDown({100, 500});
  m_Driver.Step();
  m_Driver.Step();  // held still
  m_Driver.PointerMove({160, 900});
  m_Driver.Step();
  m_Driver.PointerMove({150, 900});
  m_Driver.Step();
  m_Driver.PointerUp({150, 900});
  m_Driver.Step();

  EXPECT_EQ(
      receiver.m_Calls,
      (std::vector<SwipeCall>{{"start", 100}, {"move", 0}, {"move", 0}, {"move", 120}, {"move", -20}, {"end", 150}}));
}

TEST_F(ControllerTest, TheSwipeCoordinateFollowsThePositionType) {
  struct Case {
    PositionType type;
    float expected;  // the move from the screen's centre to its right edge
  };
  const Case cases[] = {
      {PositionType::SCREEN, 540.0f},
      {PositionType::SCREEN_PERCENT, 0.5f},
      {PositionType::WORLD, c_HalfWidthAtDepth},
  };
  for (const Case& c : cases) {
    SwipeController* swipe = Make<SwipeRecorder, SwipeController>(c.type);
    m_Driver.PointerDown({540, 1500});
    m_Driver.Step();
    m_Driver.PointerMove({1080, 200});  // the height of the finger does not count
    m_Driver.Step();
    m_Driver.PointerUp({1080, 200});
    m_Driver.Step();
    const auto& calls = swipe->GetComponent<SwipeRecorder>()->m_Calls;
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_NEAR(calls[2].value, c.expected, 1e-3f) << static_cast<int>(c.type);
    world().DestroyImmediate(&swipe->GetGameObject());
  }
}

TEST_F(ControllerTest, ASwipeReceiverSlidesItsObjectAlongX) {
  SwipeController* swipe = Make<Player_Swipe, SwipeController>(PositionType::SCREEN_PERCENT, {3, 1, c_Depth});
  swipe->m_Sensitivity = 4.0f;
  m_Driver.Drag({540, 500}, {810, 700}, 3);  // a quarter of the width
  EXPECT_NEAR(swipe->GetTransform().Position().x, 3.0f + 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(swipe->GetTransform().Position().y, 1.0f);
}

TEST_F(ControllerTest, ATapMovesItsObjectToTheTapInTheAuthoredUnit) {
  struct Case {
    PositionType type;
    Vector3 expected;  // a tap at the screen's centre
  };
  const Case cases[] = {
      {PositionType::SCREEN, {540, 960, 0}},
      {PositionType::SCREEN_PERCENT, {0.5f, 0.5f, 0}},
      {PositionType::WORLD, {0, 0, c_Depth}},
  };
  for (const Case& c : cases) {
    TapController* tap = Make<Player_Tap, TapController>(c.type);
    m_Driver.Tap({540, 960});
    const Vector3 at = tap->GetTransform().Position();
    EXPECT_NEAR(glm::length(at - c.expected), 0.0f, 1e-3f) << static_cast<int>(c.type);
    world().DestroyImmediate(&tap->GetGameObject());
  }
}

TEST_F(ControllerTest, ADragMeasuresBothAxesInScreenWidthsAsAPercentage) {
  PositionController* drag = Make<Player_Position, PositionController>(PositionType::SCREEN_PERCENT);
  drag->m_Sensitivity = 2.0f;
  m_Driver.PointerDown({0, 0});
  m_Driver.Step();
  EXPECT_EQ(drag->GetTransform().Position(), Vector3(0, 0, 0));  // the start places it
  m_Driver.PointerMove({270, 540});
  m_Driver.Step();
  // A quarter of the width across, half a width up, both doubled.
  EXPECT_NEAR(drag->GetTransform().Position().x, 0.5f, 1e-5f);
  EXPECT_NEAR(drag->GetTransform().Position().y, 1.0f, 1e-5f);
  m_Driver.PointerUp({1080, 1080});
  m_Driver.Step();
  EXPECT_NEAR(drag->GetTransform().Position().x, 1.0f, 1e-5f);  // the end places it too
  EXPECT_NEAR(drag->GetTransform().Position().y, 1.0f, 1e-5f);
}

TEST_F(ControllerTest, ADestroyedControllerHearsNothingMore) {
  SwipeController* swipe = Make<SwipeRecorder, SwipeController>(PositionType::SCREEN);
  EXPECT_EQ(InputManager::Instance()->OnTouch.Count(), 1);
  world().DestroyImmediate(&swipe->GetGameObject());
  EXPECT_EQ(InputManager::Instance()->OnTouch.Count(), 0);
  m_Driver.Tap({540, 960});  // no listener left to call
}

}  // namespace
