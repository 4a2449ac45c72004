#pragma once
// A headless scene for the pickups: the managers they ask (phase, store,
// bonuses, level manager with the authored pickup templates), a camera, and
// optionally the authored player. The frame step is 1/64 s, so clocks that
// add up frame times are exact in floats.

#include <gtest/gtest.h>

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "level/SeedManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "rewards/BonusManager.h"
#include "rewards/Currency.h"

namespace rewards_test {

using namespace straddle;

constexpr double c_Step = 1.0 / 64.0;

class PickupFixture : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{{.assetRoot = STRADDLE_ASSET_ROOT, .step = c_Step, .loadBuildScenes = false}};

  void SetUp() override {
    Instantiate(Assets().LoadTemplate("Framework/Managers"));
    World& world = GetWorld();
    world.BeginCreation();
    GameObject* level = world.CreateGameObject("Level");
    level->AddComponent<SeedManager>();
    level->AddComponent<BonusManager>();
    GameManager* manager = level->AddComponent<GameManager>();
    manager->m_Currency = Assets().LoadTemplate("Rewards/Currency");
    manager->m_GoldenCurrency = Assets().LoadTemplate("Rewards/GoldenCurrency");
    GameObject* camera = world.CreateGameObject("MainCamera");
    camera->AddComponent<MainCamera>()->m_Camera = camera->AddComponent<Camera>();
    world.EndCreation();
    m_Driver.Step();  // the frame time is the step from here on
  }

  World& GetWorld() { return m_Driver.GetWorld(); }
  engine::Assets& Assets() { return m_Driver.GetApp().GetAssets(); }
  GameManager& Level() { return *GameManager::Instance(); }
  SaveManager& Save() { return *SaveManager::Instance(); }
  void SetBonus(const std::string& key) { Save().ActivateBonus(key, 1); }
  void ChangePhase(GamePhase phase) { FSMManager::Instance()->ChangePhase(phase); }

  // The pickup the level manager makes at position, or null.
  Currency* CreateCurrency(const Vector3& position, Transform* parent = nullptr) {
    const size_t before = Pickups().size();
    Level().CreateCurrency(position, parent);
    std::vector<Currency*> now = Pickups();
    return now.size() > before ? now.back() : nullptr;
  }
  std::vector<Currency*> Pickups() { return GetWorld().FindObjectsOfType<Currency>(); }

  // The authored player, standing still: it does not hear the phases, so
  // GAME does not start it running.
  Player* CreateStillPlayer(const Vector3& position) {
    GameObject* object = Instantiate(Assets().LoadTemplate("Player/Player"), position, Rot::Identity);
    Player* player = object ? object->GetComponent<Player>() : nullptr;
    if (player) FSMManager::onGamePhaseChanged.Remove(player);
    return player;
  }
};

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace rewards_test
