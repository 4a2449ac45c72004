#pragma once
// A scene for element tests: the authored managers, level manager, player and
// speed lines, with the generated level's queue emptied so that the elements
// a test builds are the only ones. Elements are built from JSON templates.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "elements/PatternElement.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "level/GameManager.h"
#include "player/Player.h"

namespace element_test {

using namespace straddle;
using Json = nlohmann::json;

class ElementScene : public ::testing::Test {
protected:
  explicit ElementScene(double _Step = 1.0 / 60.0)
      : m_Driver(HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .step = _Step, .loadBuildScenes = false}) {}

  void SetUp() override {
    // Past the tutorial: the level is generated, then its queue is emptied.
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Elements", [](World& _World) {
      _World.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player", "Presentation/MainCamera",
                               "Presentation/Speedlines"})
        Assets::Current().LoadTemplate(path)->Instantiate(_World);
      _World.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Elements"));
    ASSERT_NE(Player::Instance(), nullptr);
    GameManager::Instance()->m_Elements.clear();
    m_Driver.Step();
  }

  // Creates _Root at _Position; null (and a log line) when it does not build.
  template <class T>
  T* Make(const Json& _Root, Vector3 _Position) {
    GameObject* object = Template("Test/" + _Root.value("name", std::string("Object")), _Root)
                             .Instantiate(m_Driver.GetWorld(), _Position, Rot::Identity);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // An element that takes the player over and does nothing, queued next so
  // that a hand-over can be seen.
  PatternElement& QueueIdleElement(Vector3 _Position) {
    GameObject* object = m_Driver.GetWorld().CreateGameObject("Idle");
    object->GetTransform().SetPosition(_Position);
    PatternElement* idle = object->AddComponent<PatternElement>();
    GameManager::Instance()->m_Elements.push_back(idle);
    return *idle;
  }

  // The player has moved on from the element to _Next, or the run has ended.
  bool StepUntilHandedOn(const PatternElement& _Next, int _MaxFrames = 300) {
    return m_Driver.StepUntil(
        [&] { return player().m_CurrentElement.Get() == &_Next || Phase() != GamePhase::MAIN_MENU; }, _MaxFrames);
  }

  // The stance that puts the right foot at world x _FootX over a body at x 0.
  void SetStance(float _FootX) { player().m_FootOffset = _FootX / Player::c_RefScaleFactor; }

  Player& player() { return *Player::Instance(); }
  GameManager& gameManager() { return *GameManager::Instance(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }

  HeadlessDriver m_Driver;
};

// A component entry plus the renderers and outline a tile-like object needs.
inline Json RendererNode(const std::string& _Name, const char* _Mesh = "box") {
  return {{"name", _Name}, {"components", {{{"type", "Renderer"}, {"m_Mesh", _Mesh}}}}};
}

inline Json OutlineNode(const std::string& _Name, const std::string& _Path, const char* _Type = "Cutout") {
  Json outline = {{"type", _Type}, {"m_Renderer", _Path}, {"m_Duration", 0.5}, {"m_Curve", {{0, 0}, {1, 1}}}};
  return {{"name", _Name}, {"components", {{{"type", "Renderer"}, {"m_Mesh", "quad"}}, outline}}};
}

// A plain jump tile, 0.875 wide on each side; object paths start at _Prefix.
inline Json TileNode(const std::string& _Name, float _X, const std::string& _Prefix) {
  const std::string at = _Prefix + _Name;
  Json tile = {{"type", "JumpTile"},         {"m_Renderer", at + "/Body"}, {"m_Cutout", at + "/Outline"},
               {"m_HalfWidth", 0.875},       {"m_HasBounce", true},        {"m_BounceHeightRange", {0.2, 0.2}},
               {"m_BounceDuration", 0.25},   {"m_BounceCurve", {{0, 1}, {1, 1}}}};
  return {{"name", _Name},
          {"position", {_X, 0, 0}},
          {"components", {tile}},
          {"children", {RendererNode("Body"), OutlineNode("Outline", at + "/Outline")}}};
}

}  // namespace element_test
