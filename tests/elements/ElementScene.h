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
#include "support/PlayerTestAccess.h"

namespace element_test {

using namespace straddle;
using Json = nlohmann::json;

class ElementScene : public ::testing::Test {
protected:
  explicit ElementScene(double step = 1.0 / 60.0)
      : m_Driver(HeadlessOptions{.assetRoot = STRADDLE_ASSET_ROOT, .step = step, .loadBuildScenes = false}) {}

  void SetUp() override {
    // Past the tutorial: the level is generated, then its queue is emptied.
    m_Driver.GetApp().Store().SetInt("Level", 3);
    m_Driver.GetWorld().RegisterScene("Elements", [](World& world) {
      world.BeginCreation();
      for (const char* path : {"Framework/Managers", "Level/GameManager", "Player/Player", "Presentation/MainCamera",
                               "Presentation/Speedlines"})
        Assets::Current().LoadTemplate(path)->Instantiate(world);
      world.EndCreation();
    });
    ASSERT_TRUE(m_Driver.LoadScene("Elements"));
    ASSERT_NE(Player::Instance(), nullptr);
    GameManager::Instance()->m_ElementQueue.m_Elements.clear();
    m_Driver.Step();
  }

  // Creates root at position; null (and a log line) when it does not build.
  template <class T>
  T* Make(const Json& root, Vector3 position) {
    GameObject* object = Template("Test/" + root.value("name", std::string("Object")), root)
                             .Instantiate(m_Driver.GetWorld(), position, Rot::Identity);
    return object ? object->GetComponent<T>() : nullptr;
  }

  // An element that takes the player over and does nothing, queued next so
  // that a hand-over can be seen.
  PatternElement& QueueIdleElement(Vector3 position) {
    GameObject* object = m_Driver.GetWorld().CreateGameObject("Idle");
    object->GetTransform().SetPosition(position);
    PatternElement* idle = object->AddComponent<PatternElement>();
    GameManager::Instance()->m_ElementQueue.m_Elements.push_back(idle);
    return *idle;
  }

  // The player has moved on from the element to next, or the run has ended.
  bool StepUntilHandedOn(const PatternElement& next, int maxFrames = 300) {
    return m_Driver.StepUntil([&] { return player().CurrentElement() == &next || Phase() != GamePhase::MAIN_MENU; },
                              maxFrames);
  }

  // The stance that puts the right foot at world x footX over a body at x 0.
  void SetStance(float footX) { PlayerTestAccess::FootOffset(player()) = footX / Player::c_RefScaleFactor; }

  Player& player() { return *Player::Instance(); }
  GameManager& gameManager() { return *GameManager::Instance(); }
  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }

  HeadlessDriver m_Driver;
};

// A component entry plus the renderers and outline a tile-like object needs.
inline Json RendererNode(const std::string& name, const char* mesh = "box") {
  return {{"name", name}, {"components", {{{"type", "Renderer"}, {"m_Mesh", mesh}}}}};
}

inline Json OutlineNode(const std::string& name, const std::string& path, const char* type = "Cutout") {
  Json outline = {{"type", type}, {"m_Renderer", path}, {"m_Duration", 0.5}, {"m_Curve", {{0, 0}, {1, 1}}}};
  return {{"name", name}, {"components", {{{"type", "Renderer"}, {"m_Mesh", "quad"}}, outline}}};
}

// A plain jump tile, 0.875 wide on each side; object paths start at prefix.
inline Json TileNode(const std::string& name, float x, const std::string& prefix) {
  const std::string at = prefix + name;
  Json tile = {{"type", "JumpTile"},          {"m_Renderer", at + "/Body"},
               {"m_Cutout", at + "/Outline"}, {"m_HalfWidth", 0.875},
               {"m_HasBounce", true},         {"m_BounceHeightRange", {0.2, 0.2}},
               {"m_BounceDuration", 0.25},    {"m_BounceCurve", {{0, 1}, {1, 1}}}};
  return {{"name", name},
          {"position", {x, 0, 0}},
          {"components", {tile}},
          {"children", {RendererNode("Body"), OutlineNode("Outline", at + "/Outline")}}};
}

}  // namespace element_test
