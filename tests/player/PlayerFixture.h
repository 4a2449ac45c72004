#pragma once
// A headless game scene around the authored player: the managers it looks up
// at creation, a camera, and elements that drive it. The frame step is 1/64 s
// so that distances covered per frame are exact in floats.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "elements/PatternElement.h"
#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/platform/headless/HeadlessDriver.h"
#include "framework/FSMManager.h"
#include "framework/SaveManager.h"
#include "level/GameManager.h"
#include "level/SeedManager.h"
#include "player/Player.h"
#include "presentation/MainCamera.h"
#include "rewards/BonusManager.h"
#include "support/PlayerTestAccess.h"

namespace player_test {

using namespace straddle;

constexpr double c_Step = 1.0 / 64.0;

inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An element that records what the player does to it, and optionally jumps
// the player onto itself and hands it on at the landing.
class FakeElement : public PatternElement {
public:
  std::vector<std::string>* m_Log = nullptr;
  bool m_JumpOnPlay = false;

  void Play(Player* player) override {
    PatternElement::Play(player);
    Record("Play " + Name());
    if (m_JumpOnPlay)
      m_Player->JumpAuto(GetTransform().Position(), nullptr, [this](Vector3, float) { m_Player->GoToNextElement(); });
  }
  void Pass() override {
    Record("Pass " + Name() + " camera " + std::to_string(MainCamera::Instance()->m_TargetHeight));
  }

private:
  void Record(const std::string& line) {
    if (m_Log) m_Log->push_back(line);
  }
};

class PlayerFixture : public ::testing::Test {
protected:
  HeadlessDriver m_Driver{{.assetRoot = STRADDLE_ASSET_ROOT, .step = c_Step, .loadBuildScenes = false}};
  Player* m_Player = nullptr;
  std::vector<std::string> m_Log;

  World& GetWorld() { return m_Driver.GetWorld(); }
  Assets& GetAssets() { return m_Driver.GetApp().GetAssets(); }

  void SetUp() override { CreateManagers(); }

  // Bonuses are read by the player at creation: activate them before.
  void ActivateBonus(const std::string& key) { SaveManager::Instance()->ActivateBonus(key, 1); }

  Player* CreatePlayer(const std::string& tmpl = "Player/Player") {
    GameObject* object = Instantiate(GetAssets().LoadTemplate(tmpl), Vector3(0.0f), Rot::Identity);
    m_Player = object ? object->GetComponent<Player>() : nullptr;
    return m_Player;
  }

  // A player with round numbers for the jump model: linear curve, speed 8
  // to 24 and height 2 to 6 between the distances 4 and 20.
  Player* CreateTunedPlayer() {
    Player* player = CreatePlayer();
    player->m_JumpCurve = AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    player->m_JumpSpeedRange = {8.0f, 24.0f};
    player->m_JumpSpeedDistanceRef = {4.0f, 20.0f};
    player->m_JumpHeightRange = {2.0f, 6.0f};
    player->m_JumpHeightDistanceRef = {4.0f, 20.0f};
    player->m_FootOffsetRange = {0.1f, 0.6f};
    PlayerTestAccess::FootOffset(*player) = 0.1f;
    player->m_JumpHeightReduction = 0.5f;
    player->m_MaxFootZAngle = 20.0f;
    return player;
  }

  FakeElement* AddElement(const std::string& name, const Vector3& position, bool jumpOnPlay = false) {
    GameObject* object = GetWorld().CreateGameObject(name);
    object->GetTransform().SetPosition(position);
    auto* element = object->AddComponent<FakeElement>();
    element->m_Log = &m_Log;
    element->m_JumpOnPlay = jumpOnPlay;
    GameManager::Instance()->m_ElementQueue.m_Elements.push_back(element);
    return element;
  }

  GamePhase Phase() { return FSMManager::Instance()->CurrentPhase(); }
  void ChangePhase(GamePhase phase) { FSMManager::Instance()->ChangePhase(phase); }

  // Steps until done holds; the number of frames it took, or -1.
  int FramesUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 1; i <= maxFrames; ++i) {
      m_Driver.Step();
      if (done()) return i;
    }
    return -1;
  }

private:
  void CreateManagers() {
    Instantiate(GetAssets().LoadTemplate("Framework/Managers"));
    World& world = GetWorld();
    world.BeginCreation();
    GameObject* level = world.CreateGameObject("Level");
    level->AddComponent<SeedManager>();
    auto* bonuses = level->AddComponent<BonusManager>();
    bonuses->m_SecondLifePrefab = GetAssets().LoadTemplate("Rewards/ExtraLife");
    bonuses->m_SecondLifeRecovery = 1.0f;
    bonuses->m_SecondLifeHeight = 2.0f;
    bonuses->m_GoldenCharacterMat = GetAssets().LoadData<Material>("Rewards/Materials/GoldenCharacter");
    level->AddComponent<GameManager>();
    GameObject* camera = world.CreateGameObject("MainCamera");
    auto* mainCamera = camera->AddComponent<MainCamera>();
    mainCamera->m_Camera = camera->AddComponent<Camera>();
    world.EndCreation();
    GameManager::Instance()->m_IsTuto = false;
    m_Driver.Step();  // a first frame, so that the frame time is the step
  }
};

}  // namespace player_test
