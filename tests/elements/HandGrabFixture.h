#pragma once
// A headless scene with the managers, the camera, the authored player and no
// level elements of its own, for the hand-grab elements. The frame step is
// 1/64 s, so the ride's 10 units per second cover exact float distances per
// frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "elements/PatternElement.h"
#include "elements/PatternElement_HandGrab.h"
#include "engine/Assets.h"
#include "engine/LimbIK.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"
#include "support/PlayerTestAccess.h"

namespace hand_grab_test {

using namespace straddle;
using Json = nlohmann::json;

constexpr double c_Step = 1.0 / 64.0;
// The player's ride along a path, per frame.
constexpr float c_RideStep = 10.0f / 64.0f;
// How far the body hangs below the grab point.
constexpr float c_Hang = 7.0f;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An element that only records that the player reached it.
class Arrival : public PatternElement {
public:
  int m_Plays = 0;
  int m_Passes = 0;
  void Play(Player* player) override {
    PatternElement::Play(player);
    ++m_Plays;
  }
  void Pass() override { ++m_Passes; }
};

// A renderer object, optionally carrying a ProgressiveColor.
inline Json RendererNode(const std::string& name, bool progressive = false, Json children = Json::array()) {
  Json components = {{{"type", "Renderer"}, {"m_Mesh", "box"}, {"m_Materials", Json::array({"Materials/TileBody"})}}};
  if (progressive) components.push_back({{"type", "ProgressiveColor"}});
  return {{"name", name}, {"components", components}, {"children", children}};
}

inline Json PathJson(const std::vector<Vector3>& pointsIn) {
  Json points = Json::array();
  for (const Vector3& p : pointsIn) points.push_back({p.x, p.y, p.z});
  return {{"m_Points", points}};
}

class HandGrabFixture : public ::testing::Test {
protected:
  void SetUp() override {
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Grabs", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Presentation/MainCamera", "Player/Player"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Grabs"));
    ASSERT_NE(Player::Instance(), nullptr);
    // The elements under test are the level's only ones.
    GameManager::Instance()->m_ElementQueue.m_Elements.clear();
    m_Driver.Step();
    // A straight leap, so where the body is at each step is easy to tell.
    player().m_HandGrabJumpCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  }

  // A hand-grab element of type from one component entry (fields over
  // defaults: hands 0.5 apart from the path, a leap at 20 units per second).
  template <class T = PatternElement_HandGrab>
  T* MakeGrab(const std::string& type, Vector3 position, Json fields, Json children = Json::array(),
              Quaternion rotation = Rot::Identity) {
    Json component = {{"type", type}, {"m_HandOffset", 0.5}, {"m_JumpSpeed", 20}};
    component.update(fields);
    Json root = {{"name", "Grab"}, {"components", {component}}, {"children", children}};
    GameObject* object = Template("Test/Grab", root).Instantiate(m_Driver.GetWorld(), position, rotation);
    return object ? object->GetComponent<T>() : nullptr;
  }

  Arrival* QueueArrival(Vector3 position) {
    GameObject* object = m_Driver.GetWorld().CreateGameObject("Arrival");
    object->GetTransform().SetPosition(position);
    auto* arrival = object->AddComponent<Arrival>();
    GameManager::Instance()->m_ElementQueue.m_Elements.push_back(arrival);
    return arrival;
  }

  // Plays element as the current element, as GoToNextElement would.
  void PlayNow(PatternElement& element) {
    PlayerTestAccess::CurrentElement(player()) = &element;
    PlayerTestAccess::IsInputting(player()) = true;
    element.Play(&player());
  }

  // Steps to the leap's last step, where the body reaches hangPos.
  bool StepUntilLeapEnds(const Vector3& hangPos) {
    return m_Driver.StepUntil([&] { return Vec::Distance(Body().Position(), hangPos) < 1e-3f; }, 600);
  }
  // Steps until the hands hold the path: the ride begins in the frame after the leap's last step.
  bool StepUntilHanging(const Vector3& hangPos) {
    if (!StepUntilLeapEnds(hangPos)) return false;
    m_Driver.Step();
    return true;
  }

  Player& player() { return *Player::Instance(); }
  Transform& Body() { return player().GetTransform(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }

  HeadlessDriver m_Driver{HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .step = c_Step, .loadBuildScenes = false}};
};

}  // namespace hand_grab_test
