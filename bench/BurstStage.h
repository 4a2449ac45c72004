#pragma once
// The stage both coin-burst benchmarks play on: a main camera with the
// currency blaster 4 m in front of it, loaded with the game's burst coin and
// straight-line curves.

#include "engine/Assets.h"
#include "engine/Camera.h"
#include "engine/Curve.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "presentation/CurrencyBlaster.h"

inline straddle::CurrencyBlaster* MakeBurstStage(engine::World& world) {
  using namespace engine;
  GameObject* cameraObject = world.CreateGameObject("MainCamera");
  cameraObject->SetTag(Camera::c_MainCameraTag);
  auto* camera = cameraObject->AddComponent<Camera>();
  GameObject* blasterObject = world.CreateGameObject("CurrencyBlaster", &cameraObject->GetTransform());
  blasterObject->GetTransform().SetLocalPosition({0.0f, 0.0f, 4.0f});
  auto* blaster = blasterObject->AddComponent<straddle::CurrencyBlaster>();
  blaster->m_CurrencyPrefab = Assets::Current().LoadTemplate("Rewards/BurstCoin");
  blaster->m_MovementCurve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
  blaster->m_CornerMovementCurve = AnimationCurve({{0.0f, 0.0f}, {1.0f, 1.0f}});
  blaster->m_MainCamera = camera;
  return blaster;
}
