#include "presentation/MainCamera.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "framework/FSMManager.h"
#include "presentation/CurrencyBlaster.h"
#include "presentation/IPlayerBody.h"

namespace straddle {

STRADDLE_COMPONENT(MainCamera);

void MainCamera::Describe(Fields& fields) {
  fields.Required("m_Camera", m_Camera);
  fields.Field("m_CurrencyBlaster", m_CurrencyBlaster);
  fields.Field("m_TransitionDuration", m_TransitionDuration);
  fields.Field("m_TransitionCurve", m_TransitionCurve);
  fields.Field("m_MainMenuOffset", m_MainMenuOffset);
  fields.Field("m_MainMenuRot", m_MainMenuRot);
  fields.Field("m_ShopOffset", m_ShopOffset);
  fields.Field("m_ShopRot", m_ShopRot);
  fields.Field("m_InGameOffset", m_InGameOffset);
  fields.Field("m_InGameRot", m_InGameRot);
  fields.Field("m_EndOffset", m_EndOffset);
  fields.Field("m_EndRot", m_EndRot);
}

void MainCamera::Awake() {
  OnPlayerChanged(IPlayerBody::Current());
  m_FSMManager = FSMManager::Instance();
  m_StartFOV = m_Camera->FieldOfView();
  m_FOV = m_StartFOV;
  m_FOVFactor = 1.0f;
  m_FOVLerpSpeed = 1.0f;
  m_Height = 0.0f;
  m_TargetHeight = 0.0f;
  IPlayerBody::onReplaced.Add(this, [this](IPlayerBody* player) { OnPlayerChanged(player); });
}

void MainCamera::OnDestroy() { IPlayerBody::onReplaced.Remove(this); }

// After the frame's movement, so the camera sees where the player ended up.
void MainCamera::LateUpdate() {
  const GamePhase phase = m_FSMManager ? m_FSMManager->CurrentPhase() : GamePhase::MAIN_MENU;
  if (!m_HasTransition && UpdateFraming(phase)) {
    m_Height = Mathf::Lerp(m_Height, m_TargetHeight, Time::DeltaTime() * c_HeightLerpSpeed);
    FollowPlayer();
    UpdateFieldOfView();
  }
  // Every frame, frozen or not: the screen may have changed its shape.
  m_Camera->SetFieldOfView(
      WidthFittedFOV(m_FOV, static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1))));
}

float MainCamera::WidthFittedFOV(float fov, float aspect) {
  if (!(aspect > 0.0f) || aspect >= c_AuthoredAspect) return fov;
  const float halfTan = std::tan(Mathf::Deg2Rad * fov * 0.5f) * (c_AuthoredAspect / aspect);
  return std::min(2.0f * std::atan(halfTan) * Mathf::Rad2Deg, 150.0f);
}

bool MainCamera::UpdateFraming(GamePhase phase) {
  switch (phase) {
    case GamePhase::MAIN_MENU:
      m_PosOffset = m_MainMenuOffset;
      m_Rot = m_MainMenuRot;
      return true;
    case GamePhase::SHOP:
      m_PosOffset = m_ShopOffset;
      m_Rot = m_ShopRot;
      return true;
    case GamePhase::GAME:
      m_PosOffset = m_InGameOffset;
      m_Rot = m_InGameRot;
      return true;
    case GamePhase::SUCCESS: {
      // An exponential ease: the same fraction of the remaining gap every frame.
      const float k = Mathf::Clamp01(c_EndLerpSpeed * Time::DeltaTime());
      m_PosOffset = Vec::Lerp(m_PosOffset, m_EndOffset, k);
      m_Rot = Vec::Lerp(m_Rot, m_EndRot, k);
      return true;
    }
    case GamePhase::FAILURE:
      // Frozen: the ragdoll falls out of a still frame.
      return false;
    case GamePhase::CHEST: break;
  }
  return true;
}

// Across and along the run the camera sticks to the player; vertically it
// follows the eased element height instead of every jump.
void MainCamera::FollowPlayer() {
  Transform& camera = m_Camera->GetTransform();
  if (Component* player = m_Player.Get()) {
    const Vector3 body = player->GetTransform().Position();
    camera.SetPosition(Vector3(body.x + m_PosOffset.x, m_Height + m_PosOffset.y, body.z + m_PosOffset.z));
  }
  camera.SetRotation(Rot::Euler(m_Rot));
}

void MainCamera::UpdateFieldOfView() {
  const float target = m_StartFOV * m_FOVFactor;
  m_FOV = Mathf::Lerp(m_FOV, target, Time::DeltaTime() * m_FOVLerpSpeed);
}

void MainCamera::MainMenuToShop() {
  StartRoutine(Transition(m_MainMenuOffset, m_ShopOffset, m_MainMenuRot, m_ShopRot, GamePhase::SHOP));
}

void MainCamera::ShopToMainMenu() {
  StartRoutine(Transition(m_ShopOffset, m_MainMenuOffset, m_ShopRot, m_MainMenuRot, GamePhase::MAIN_MENU));
}

void MainCamera::InGameToSuccess() {
  StartRoutine(Transition(m_InGameOffset, m_EndOffset, m_InGameRot, m_EndRot, GamePhase::SUCCESS));
}

// The offsets are world positions here: in the menu and the shop the player
// stands at the origin. The phase changes once the camera has arrived.
Routine MainCamera::Transition(Vector3 fromOffset, Vector3 toOffset, Vector3 fromRot, Vector3 toRot,
                               GamePhase gamePhase) {
  m_HasTransition = true;
  float time = 0.0f;
  Transform& camera = m_Camera->GetTransform();
  do {
    time += Time::DeltaTime() / m_TransitionDuration;
    const float a = m_TransitionCurve.Evaluate(time);
    camera.SetPosition(Vec::Lerp(fromOffset, toOffset, a));
    camera.SetRotation(Rot::Euler(Vec::Lerp(fromRot, toRot, a)));
    co_await NextFrame{};
  } while (time < 1.0f);
  m_HasTransition = false;
  m_FSMManager->ChangePhase(gamePhase);
}

void MainCamera::SetFOVFactor(float factor, float lerpSpeed) {
  m_FOVFactor = factor;
  m_FOVLerpSpeed = lerpSpeed;
}

void MainCamera::SetHeight(float height) { m_TargetHeight = height; }

void MainCamera::OnPlayerChanged(IPlayerBody* newPlayer) { m_Player = newPlayer ? &newPlayer->Body() : nullptr; }

void MainCamera::BlastCurrency(int amount, std::function<void()> onEnded) {
  // Without the effect the reward still arrives.
  if (!m_CurrencyBlaster) {
    if (onEnded) onEnded();
    return;
  }
  m_CurrencyBlaster->Blast(amount, std::move(onEnded));
}

}  // namespace straddle
