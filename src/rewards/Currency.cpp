#include "rewards/Currency.h"

#include <algorithm>
#include <array>
#include <vector>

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
      // Time counts in halves of the bob: with a duration of 2 s and frames of 0.5 s it grows by
      // 0.25, so a half takes four frames.
      time += Time::DeltaTime() / m_MoveDuration;
      PlaceModel(m_MoveHeightRange.x, m_MoveHeightRange.y, time);
      co_await NextFrame{};
    } while (time < 1.0f);

    time = 0.0f;
    do {  // falling half
      time += Time::DeltaTime() / m_MoveDuration;
      // The same curve with its ends swapped. For a range of 1 to 3 and a curve value of 0.25, the
      // rising half gives 1.5 and the falling half 2.5.
      PlaceModel(m_MoveHeightRange.y, m_MoveHeightRange.x, time);
      co_await NextFrame{};
    } while (time < 1.0f);
  }
}

namespace {

// Pickups bob in step with the others made with them, so each frame they ask
// the same questions: their curve (the same keys) at the same time, and the
// same turn from the same rotation. Each answer is kept for the next one to
// ask, the question compared bit for bit, so every pickup gets exactly what it
// would work out itself. The turn is the Euler rotation Transform::Rotate
// makes, times the rotation, before SetLocalRotation normalises it.
using engine::SameBits;
bool SameBits(const Keyframe& a, const Keyframe& b) {
  return SameBits(a.time, b.time) && SameBits(a.value, b.value) && SameBits(a.inTangent, b.inTangent) &&
         SameBits(a.outTangent, b.outTangent);
}

struct CurveAnswer {
  static constexpr size_t c_MaxKeys = 4;  // longer curves are worked out each time
  std::array<Keyframe, c_MaxKeys> keys{};
  size_t count = 0;  // 0: nothing kept
  float time = 0.0f;
  float value = 0.0f;
};

float Evaluate(const AnimationCurve& curve, float time) {
  static CurveAnswer s_Kept;
  const std::vector<Keyframe>& keys = curve.Keys();
  bool same = s_Kept.count != 0 && keys.size() == s_Kept.count && SameBits(time, s_Kept.time);
  for (size_t i = 0; same && i < keys.size(); ++i) same = SameBits(keys[i], s_Kept.keys[i]);
  if (same) return s_Kept.value;
  const float value = curve.Evaluate(time);
  if (!keys.empty() && keys.size() <= CurveAnswer::c_MaxKeys) {
    std::copy(keys.begin(), keys.end(), s_Kept.keys.begin());
    s_Kept.count = keys.size();
    s_Kept.time = time;
    s_Kept.value = value;
  }
  return value;
}

struct TurnAnswer {
  bool kept = false;
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float degrees = 0.0f;
  Quaternion turned{1.0f, 0.0f, 0.0f, 0.0f};
};

Quaternion Turned(const Quaternion& rotation, float degrees) {
  static TurnAnswer s_Kept;
  static float s_SpinDegrees = 0.0f;
  static Quaternion s_Spin = Rot::Identity;  // Euler(0, 0, 0), bit for bit
  if (s_Kept.kept && SameBits(rotation, s_Kept.rotation) && SameBits(degrees, s_Kept.degrees)) return s_Kept.turned;
  if (!SameBits(degrees, s_SpinDegrees)) {
    s_SpinDegrees = degrees;
    s_Spin = Rot::Euler(Vector3(0.0f, degrees, 0.0f));
  }
  s_Kept = {true, rotation, degrees, rotation * s_Spin};
  return s_Kept.turned;
}

}  // namespace

void Currency::PlaceModel(float from, float to, float time) {
  const float height = from + (to - from) * Mathf::Clamp01(Evaluate(m_MoveCurve, time));
  m_ModelTr->SetLocalPosition(m_BaseLocalPos + Vec::Up * height);
  m_ModelTr->SetLocalRotation(Turned(m_ModelTr->LocalRotation(), m_MoveRotSpeed * Time::DeltaTime()));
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
  // Set first, so the next Update does not start a second flight.
  m_IsMagneted = true;
  m_Collider->SetEnabled(false);
  // The model stays at the height the bob had reached and is carried along by the pickup.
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
    // The wait comes first in the loop, so the first ring appears a quarter of a second into the
    // flight, and a pass that skips its ring still suspends instead of spinning forever.
    co_await WaitSeconds{c_CircleInterval};
    if (!m_MagnetCircle) continue;
    GameObject* created = Instantiate(m_MagnetCircle, &GetTransform());
    MagnetCircle* circle = created ? created->GetComponent<MagnetCircle>() : nullptr;
    if (!circle) continue;
    // Rings start at the low end of the bob, whatever height the model stopped at.
    created->GetTransform().SetLocalPosition(Vec::Up * m_MoveHeightRange.x);
    created->GetTransform().SetLocalRotation(Rot::Identity);
    circle->Play();
  }
}

}  // namespace straddle
