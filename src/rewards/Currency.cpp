#include "rewards/Currency.h"

#include <bit>
#include <cstdint>

#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "presentation/IPlayerBody.h"
#include "rewards/EffectPool.h"
#include "rewards/IEconomy.h"
#include "rewards/MagnetCircle.h"

namespace straddle {

STRADDLE_COMPONENT(Currency);

void Currency::Describe(Fields& fields) {
  fields.Required("m_ModelTr", m_ModelTr).Names();
  fields.Field("m_Effect", m_Effect);
  fields.Required("m_Collider", m_Collider).Names();
  fields.Field("m_MagnetCircle", m_MagnetCircle);
  fields.Field("m_Value", m_Value);
  fields.Field("m_MoveRotSpeed", m_MoveRotSpeed);
  // Both clocks advance by the frame time over a duration.
  fields.Field("m_MoveDuration", m_MoveDuration).Positive();
  fields.Field("m_MoveCurve", m_MoveCurve);
  fields.Field("m_MoveHeightRange", m_MoveHeightRange);
  fields.Field("m_MagnetDuration", m_MagnetDuration).Positive();
  fields.Field("m_MagnetCurve", m_MagnetCurve);
  fields.Field("m_BaseLocalPos", m_BaseLocalPos);
}

void Currency::Awake() {
  m_FSMManager = FSMManager::Instance();
  m_EffectPool = EffectPool::For(GetGameObject().GetWorld(), m_Effect);
}

void Currency::Play(bool isMagnet) {
  m_IsMagnet = isMagnet;
  m_Move = StartRoutine(MoveCoroutine());
}

void Currency::Collect() {
  // The feet and the end of a flight may both reach a pickup: it pays once.
  if (m_HasBeenHit) return;
  m_HasBeenHit = true;
  if (IEconomy* economy = IEconomy::Current()) economy->CollectCurrency(m_Value);
  if (EffectPool* effect = m_EffectPool.Get()) effect->PlayAt(GetTransform().Position());
  GetGameObject().GetWorld().Destroy(&GetGameObject());
}

// --- The bob ------------------------------------------------------------------

Routine Currency::MoveCoroutine() {
  for (;;) {
    float time = 0.0f;
    do {  // rising half
      time += Time::DeltaTime() / m_MoveDuration;
      PlaceModel(m_MoveHeightRange.x, m_MoveHeightRange.y, time);
      co_await NextFrame{};
    } while (time < 1.0f);

    time = 0.0f;
    do {  // falling half
      time += Time::DeltaTime() / m_MoveDuration;
      PlaceModel(m_MoveHeightRange.y, m_MoveHeightRange.x, time);
      co_await NextFrame{};
    } while (time < 1.0f);
  }
}

namespace {

// The turn about the up axis by degrees: every pickup turns by the same angle
// in a frame, so it is worked out once a frame instead of once a pickup. The
// same Euler rotation as Transform::Rotate's, so the spin is bit for bit the
// one it gives; the angle is compared by its bits, as +0 and -0 give
// quaternions whose zeros differ in sign.
const Quaternion& Spin(float degrees) {
  static float s_Degrees = 0.0f;
  static Quaternion s_Spin = Rot::Euler(Vector3(0.0f));
  if (std::bit_cast<uint32_t>(degrees) != std::bit_cast<uint32_t>(s_Degrees)) {
    s_Degrees = degrees;
    s_Spin = Rot::Euler(Vector3(0.0f, degrees, 0.0f));
  }
  return s_Spin;
}

}  // namespace

void Currency::PlaceModel(float from, float to, float time) {
  const float height = from + (to - from) * Mathf::Clamp01(m_MoveCurve.Evaluate(time));
  m_ModelTr->SetLocalPosition(m_BaseLocalPos + Vec::Up * height);
  // Transform::Rotate's product, normalised as SetLocalRotation does.
  m_ModelTr->SetLocalRotation(m_ModelTr->LocalRotation() * Spin(m_MoveRotSpeed * Time::DeltaTime()));
}

// --- The magnet ---------------------------------------------------------------

void Currency::Update() {
  if (ShouldStartMagnet()) StartMagnet();
}

bool Currency::ShouldStartMagnet() const {
  if (!m_IsMagnet || m_IsMagneted || m_HasBeenHit) return false;
  if (!m_FSMManager || m_FSMManager->CurrentPhase() != GamePhase::GAME) return false;
  IPlayerBody* player = IPlayerBody::Current();
  return player && GetTransform().Position().z < player->Body().GetTransform().Position().z + c_MagnetDistance;
}

void Currency::StartMagnet() {
  m_IsMagneted = true;
  m_Collider->SetEnabled(false);
  StopRoutine(m_Move);
  StartRoutine(CreateCirclesCoroutine());
  StartRoutine(MagnetCoroutine());
}

Routine Currency::MagnetCoroutine() {
  const Vector3 from = GetTransform().Position();
  const Vector3 fromScale = GetTransform().LocalScale();
  Vector3 playerPos = from;
  float time = 0.0f;
  do {
    // The player keeps moving: the target is read again every frame.
    if (IPlayerBody* player = IPlayerBody::Current()) playerPos = player->Body().GetTransform().Position();
    const Vector3 target(playerPos.x, c_MagnetHeight, playerPos.z + c_MagnetAhead);
    time += Time::DeltaTime() / m_MagnetDuration;
    const float k = Mathf::Clamp01(m_MagnetCurve.Evaluate(time));
    GetTransform().SetPosition(from + (target - from) * k);
    GetTransform().SetLocalScale(fromScale * (1.0f + (c_MagnetEndScale - 1.0f) * k));
    co_await NextFrame{};
  } while (time < 1.0f);
  Collect();
}

Routine Currency::CreateCirclesCoroutine() {
  for (;;) {
    co_await WaitSeconds{c_CircleInterval};
    if (!m_MagnetCircle) continue;
    GameObject* created = Instantiate(m_MagnetCircle, &GetTransform());
    MagnetCircle* circle = created ? created->GetComponent<MagnetCircle>() : nullptr;
    if (!circle) continue;
    created->GetTransform().SetLocalPosition(Vec::Up * m_MoveHeightRange.x);
    created->GetTransform().SetLocalRotation(Rot::Identity);
    circle->Play();
  }
}

}  // namespace straddle
