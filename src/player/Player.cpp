/*
 * Drives the player's body through the level. Elements are taken from the queue one at a time, and
 * each starts a jump, a straight move or a hand-grab path that reports back through callbacks. The
 * movements are routines that place the body and its foot, pole and hand targets, while swipes
 * change one shared foot offset that sets stance width, foot roll and body height. An empty queue
 * leads to the final jump and SUCCESS; a failure the second life does not absorb stops all
 * routines and swaps the body for a ragdoll.
 */
#include "player/Player.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/LimbIK.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Render.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "player/CloneManager.h"
#include "player/Footstep.h"
#include "player/IElementQueue.h"
#include "player/PlayableElement.h"
#include "player/PlayerClone.h"
#include "player/PlayerRagdoll.h"
#include "presentation/MainCamera.h"
#include "presentation/SoundManager.h"
#include "presentation/VibrationManager.h"
#include "rewards/BonusManager.h"
#include "rewards/ExtraLife.h"

namespace straddle {

STRADDLE_COMPONENT(Player);

namespace {

constexpr float c_GroundRayLength = 20.0f;
constexpr float c_FootstepHeight = 0.1f;
constexpr float c_BigFootSize = 0.5f;
constexpr float c_FootSize = 0.001f;
constexpr float c_FinalJumpRotation = 180.0f;
constexpr float c_AccelFootLift = 0.2f;
constexpr float c_HandGrabFootLift = 0.3f;
constexpr float c_HangDistance = 7.0f;   // from the grab point to the body, against the normal
constexpr float c_HangSpeed = 10.0f;     // along a hand-grab path, units per second
constexpr float c_TurnBackSpeed = 2.0f;  // the turn after a hand grab lasts half a second
constexpr int c_GlowPulses = 3;
const Color c_GlowColor{1.0f, 0.0f, 0.0f, 1.0f};

// The reference pairs are divided by their span: equal ends would give NaNs.
void RequireDistinctEnds(Fields& fields, const char* name, const Vector2& pair) {
  if (pair.x == pair.y) fields.Fail(fields.Where(name), "needs two distinct ends");
}

// Where value lies between the pair's ends, after clamping it to them.
float FractionWithin(float value, const Vector2& ref) {
  // With ends 2 and 10, a value of 4 gives 0.25 and a value of 15 gives 1, so a jump beyond the
  // reference distance gets no faster and no higher.
  return (Mathf::Clamp(value, ref.x, ref.y) - ref.x) / (ref.y - ref.x);
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------

void Player::Describe(Fields& f) {
  f.Required("m_LeftHandIK", m_LeftHandIK).Names();
  f.Required("m_RightHandIK", m_RightHandIK).Names();
  f.Required("m_LeftHandTr", m_LeftHandTr).Names();
  f.Required("m_RightHandTr", m_RightHandTr).Names();
  f.Required("m_LeftHandPoleTr", m_LeftHandPoleTr).Names();
  f.Required("m_RightHandPoleTr", m_RightHandPoleTr).Names();
  f.Required("m_HandGrabJumpCurve", m_HandGrabJumpCurve);

  f.Required("m_Animator", m_Animator).Names();
  f.Required("m_LeftFootTr", m_LeftFootTr).Names();
  f.Required("m_RightFootTr", m_RightFootTr).Names();
  f.Required("m_LeftFootPoleTr", m_LeftFootPoleTr).Names();
  f.Required("m_RightFootPoleTr", m_RightFootPoleTr).Names();
  f.Required("m_LeftFootStep", m_LeftFootStep).Names();
  f.Required("m_RightFootStep", m_RightFootStep).Names();
  f.Required("m_Ragdoll", m_Ragdoll).Names();
  f.Required("m_ParentHips", m_ParentHips).Names();
  f.Required("m_Renderers", m_Renderers).EachNames();
  f.Required("m_FootIKs", m_FootIKs).EachNames();

  f.Field("m_CloneCount", m_CloneCount);
  f.Field("m_ClonePrefab", m_ClonePrefab);
  // The root entry can be checked without creating the template, so a wrong prefab is reported
  // when the fields are read and not when the clones are made.
  if (m_ClonePrefab && !m_ClonePrefab->RootComponent("PlayerClone"))
    f.Fail(f.Where("m_ClonePrefab"), "must be a template with a PlayerClone at its root");
  f.Field("m_LeftBigShoe", m_LeftBigShoe);
  f.Field("m_RightBigShoe", m_RightBigShoe);

  f.Required("m_MoveSpeed", m_MoveSpeed);
  f.Required("m_JumpSpeedRange", m_JumpSpeedRange);
  f.Required("m_JumpSpeedDistanceRef", m_JumpSpeedDistanceRef);
  f.Required("m_JumpHeightDistanceRef", m_JumpHeightDistanceRef);
  f.Required("m_JumpHeightRange", m_JumpHeightRange);
  f.Required("m_JumpHeightReduction", m_JumpHeightReduction);
  f.Required("m_JumpMaxFootXAngle", m_JumpMaxFootXAngle);
  f.Required("m_JumpFootsHeight", m_JumpFootsHeight);
  f.Required("m_JumpCurve", m_JumpCurve);
  f.Required("m_StartFootOffset", m_StartFootOffset);
  f.Required("m_FootOffsetRange", m_FootOffsetRange);
  f.Required("m_MaxFootZAngle", m_MaxFootZAngle);

  // These come after the reads because they test the loaded values. FractionWithin divides by the
  // span of the first two pairs, SpreadFraction by that of the third.
  RequireDistinctEnds(f, "m_JumpSpeedDistanceRef", m_JumpSpeedDistanceRef);
  RequireDistinctEnds(f, "m_JumpHeightDistanceRef", m_JumpHeightDistanceRef);
  RequireDistinctEnds(f, "m_FootOffsetRange", m_FootOffsetRange);
}

void Player::Awake() {
  // The camera, phase manager, element queue and bonus manager are used without a null test, so
  // the scene must have them. The clone, sound and vibration managers may be missing.
  m_MainCamera = MainCamera::Instance();
  m_FSMManager = FSMManager::Instance();
  m_ElementQueue = IElementQueue::Current();
  m_BonusManager = BonusManager::Instance();
  m_CloneManager = CloneManager::Instance();
  m_SoundManager = SoundManager::Instance();
  m_VibrationManager = VibrationManager::Instance();

  // Only x is read, so the body is taken to be scaled evenly, and the scale must not be 0. At
  // scale 2, m_LocalScaleFactor is 0.5 and a world height of 3 becomes 1.5 in local units.
  const float scale = GetTransform().LocalScale().x;
  m_LocalScaleFactor = 1.0f / scale;
  m_ScaleFactor = c_RefScaleFactor / scale;

  // The authored heights are the rest pose. Later updates add their lift to these values and not
  // to the current position, so lifts do not build up from frame to frame.
  m_BaseFootY = m_LeftFootTr->LocalPosition().y;
  m_BasePoleY = m_LeftFootPoleTr->LocalPosition().y;
  m_FootOffset = m_StartFootOffset;

  SetFootstepsVisible(false);
  // The hand IK stays off until JumpHandGrabCoroutine turns it on; FinishHandGrabCoroutine turns
  // it off again.
  m_LeftHandIK->SetEnabled(false);
  m_RightHandIK->SetEnabled(false);

  SetUpExtraLife();
  SetUpGoldenCharacter();
  SetUpClones();
  SetUpBigShoes();
  PrepareRagdoll();

  // Registered under this so that OnDestroy can remove it: the handler captures the player and
  // must not outlive it. Coming last, it finds the bonuses and the ragdoll already set up.
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void Player::SetUpExtraLife() {
  m_HasExtraLife = m_BonusManager->IsBonusActive("SecondLife");
  if (!m_HasExtraLife) return;
  const Vector3 pos = GetTransform().Position() + Vec::Up * m_BonusManager->m_SecondLifeHeight;
  // m_HasExtraLife stays true even if no marker can be made: the second life works without its
  // display.
  if (GameObject* marker = Instantiate(m_BonusManager->m_SecondLifePrefab, pos, Rot::Identity))
    m_ExtraLife = marker->GetComponent<ExtraLife>();
}

void Player::SetUpGoldenCharacter() {
  if (!m_BonusManager->IsBonusActive("GoldenCharacter")) return;
  // This happens before any glow reads the material colours, so GlowCoroutine fades back to the
  // golden look and not to the authored one.
  for (Renderer* renderer : m_Renderers)
    for (int i = 0; i < renderer->MaterialCount(); ++i)
      renderer->SetSharedMaterial(i, m_BonusManager->m_GoldenCharacterMat);
}

// Each clone is created awake (it registers for snapshots), then waits
// switched off until GAME. Clone i follows 0.1 * i s later, at opacity 1 / i.
void Player::SetUpClones() {
  m_HasClone = m_BonusManager->IsBonusActive("Clones");
  if (!m_HasClone) return;
  m_Clones.clear();
  const Transform& body = GetTransform();
  for (int i = 1; i <= m_CloneCount; ++i) {
    GameObject* object = m_ClonePrefab ? Instantiate(m_ClonePrefab, body.Position(), body.Rotation()) : nullptr;
    PlayerClone* clone = object ? object->GetComponent<PlayerClone>() : nullptr;
    if (!clone) continue;
    // Clone 4, for example, trails by 0.4 s at opacity 0.25. Both values come from i, so a clone
    // that could not be made leaves a gap and does not shift the others.
    clone->Init(static_cast<float>(i) * 0.1f, 1.0f / static_cast<float>(i));
    object->SetActive(false);
    m_Clones.emplace_back(clone);
  }
}

void Player::StartClones() {
  for (const Ref<PlayerClone>& clone : m_Clones) {
    // A clone may have been destroyed since set-up, so each reference is tested before use.
    if (!clone) continue;
    clone->GetGameObject().SetActive(true);
    clone->Play();
  }
}

// Each trigger reaches the clones once, in the snapshot of the frame that set it.
void Player::SnapshotForClones() {
  // An empty string means that no trigger was set since the last snapshot. If two were set, the
  // clones get the later one.
  if (m_CloneManager) m_CloneManager->SnapshotPlayer(!m_LastAnimTrigger.empty(), m_LastAnimTrigger);
  m_LastAnimTrigger.clear();
}

void Player::DestroyClones() {
  for (const Ref<PlayerClone>& clone : m_Clones)
    if (clone) World::Current().Destroy(&clone->GetGameObject());
  m_Clones.clear();
}

void Player::SetUpBigShoes() {
  m_HasBigShoes = m_BonusManager->IsBonusActive("BigShoes");
  if (m_HasBigShoes) {
    const Vector3 scale = Vec::One * m_BonusManager->m_BigShoesFootstepScale;
    m_LeftFootStep->GetTransform().SetLocalScale(scale);
    m_LeftFootStep->SetMaterial(m_BonusManager->m_BigShoesLeftFootstepMat);
    m_RightFootStep->GetTransform().SetLocalScale(scale);
    m_RightFootStep->SetMaterial(m_BonusManager->m_BigShoesRightFootstepMat);
  }
  // This runs without the bonus too, so shoes that are active in the authored object get hidden.
  if (m_LeftBigShoe) m_LeftBigShoe->SetActive(m_HasBigShoes);
  if (m_RightBigShoe) m_RightBigShoe->SetActive(m_HasBigShoes);
}

void Player::OnDestroy() {
  // Once AbsorbFailure has spent the life the flag is false, and the marker is no longer destroyed
  // from here.
  if (m_HasExtraLife && m_ExtraLife) World::Current().Destroy(&m_ExtraLife->GetGameObject());
  // Only a ragdoll still waiting is destroyed. One placed by a death has left m_ReadyRagdoll and
  // may outlive the player.
  if (GameObject* ragdoll = m_ReadyRagdoll.Get()) World::Current().Destroy(ragdoll);
  if (m_HasClone) DestroyClones();
  FSMManager::onGamePhaseChanged.Remove(this);
}

void Player::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  switch (newPhase) {
    case GamePhase::FAILURE:
      // Clearing this ends the clone snapshots. The movement itself was already stopped by
      // LeaveBody when the failure came from Die.
      m_IsPlaying = false;
      if (m_SoundManager) m_SoundManager->PlayFailure();
      if (m_VibrationManager) m_VibrationManager->FailureHaptic();
      if (m_HasBigShoes) {
        if (m_LeftBigShoe) m_LeftBigShoe->SetActive(false);
        if (m_RightBigShoe) m_RightBigShoe->SetActive(false);
      }
      break;
    case GamePhase::SUCCESS:
      m_IsPlaying = false;
      if (m_SoundManager) m_SoundManager->PlaySuccess();
      if (m_VibrationManager) m_VibrationManager->HeavyHaptic();
      break;
    case GamePhase::GAME:
      m_IsPlaying = true;
      if (m_HasClone) StartClones();
      SetFootstepsVisible(true);
      m_IsInputting = true;
      // This must come last: the element's Play can start a move that turns input off or hides the
      // footsteps, and setting those afterwards would undo its choice.
      GoToNextElement();
      break;
    default: break;
  }
}

void Player::LateUpdate() {
  // The ground height comes first because PlaceFootsteps uses it in the same frame.
  UpdateGroundHeight();
  PlaceFootsteps();
  if (m_HasExtraLife && m_ExtraLife)
    m_ExtraLife->GetTransform().SetPosition(GetTransform().Position() + Vec::Up * m_BonusManager->m_SecondLifeHeight);
  if (m_IsPlaying && m_HasClone) SnapshotForClones();
}

void Player::UpdateGroundHeight() {
  RaycastHit hit;
  // With nothing within the ray's 20 units, as over a gap, the last height is kept and the markers
  // stay level with the last ground found.
  if (Physics::Raycast(GetTransform().Position(), Vec::Down, hit, c_GroundRayLength)) m_CurrentLevelY = hit.point.y;
}

void Player::PlaceFootsteps() {
  const Vector3 left = m_LeftFootTr->Position();
  const Vector3 right = m_RightFootTr->Position();
  // The markers take x and z from the feet but their height from the ground, so during a jump they
  // stay below the feet instead of rising with them.
  m_LeftFootStep->GetTransform().SetPosition({left.x, m_CurrentLevelY + c_FootstepHeight, left.z});
  m_RightFootStep->GetTransform().SetPosition({right.x, m_CurrentLevelY + c_FootstepHeight, right.z});
}

// --- The element queue -------------------------------------------------------

void Player::GoToNextElement() {
  // The first call, on entering GAME, has no current element, so nothing is passed. Later calls
  // pass the old element before the next one is taken from the queue.
  if (PlayableElement* current = m_CurrentElement.Get()) {
    // The camera is given the height of the element being left, not that of the next one.
    m_MainCamera->m_TargetHeight = current->GetTransform().Position().y;
    current->Pass();
  }
  m_CurrentElement = m_ElementQueue->GoToNextElement();
  if (PlayableElement* next = m_CurrentElement.Get())
    next->Play(this);
  else
    StartFinalJump();
}

void Player::StartFinalJump() {
  // Kept in a member because OnFinalJumpEnded sets the body on it again: the jump itself lands
  // lower by the reduction for a wide stance.
  m_EndPos = m_ElementQueue->GetEndPos();
  StartRoutine(JumpAutoCoroutine(
      m_EndPos, nullptr, [this](Vector3 footPos, float jumpHeight) { OnFinalJumpEnded(footPos, jumpHeight); }, true,
      c_FinalJumpRotation));
}

// A winning hit leaves the tile current and unpassed: the final jump lands on the next one.
void Player::PassTutoElement() {
  if (m_ElementQueue->PassTutoElement())
    StartFinalJump();
  else
    GoToNextElement();
}

void Player::FailTutoElement() {
  // The queue handles the miss first, because that is what adds another tutorial pattern. Taking
  // the next element before that could find the queue empty and start the final jump.
  m_ElementQueue->FailTutoElement();
  GoToNextElement();
}

// --- The automatic jump ------------------------------------------------------

void Player::JumpAuto(Vector3 targetPos, OnJump onJump, OnJumpEnded onJumpEnded, bool hasRotation, float rotation) {
  StartRoutine(JumpAutoCoroutine(targetPos, std::move(onJump), std::move(onJumpEnded), hasRotation, rotation));
}

// Splits the jump at the midpoint into a rising and a falling half, each covering half the z
// distance at constant speed: 8 units at speed 10 take about 0.4 s per half. The callbacks are
// held by value because the routine runs on after the caller has returned.
Routine Player::JumpAutoCoroutine(Vector3 targetPos, OnJump onJump, OnJumpEnded onJumpEnded, bool hasRotation,
                                  float rotation) {
  const Vector3 from = GetTransform().Position();
  const Vector3 to = targetPos;
  // Only z counts, so sideways or vertical offsets bend the path without changing speed or height.
  // The target must not lie behind the body: a negative half distance would hold the progress at
  // 0.
  const float distance = to.z - from.z;
  const float halfDistance = distance * 0.5f;
  const Vector3 inter{from.x + (to.x - from.x) * 0.5f, from.y + (to.y - from.y) * 0.5f, from.z + halfDistance};
  // With a speed range of {5, 10} and reference distances {2, 10}, a 4-unit jump runs at 5 + 5 *
  // 0.25 = 6.25 units per second.
  const float jumpSpeed =
      Mathf::Lerp(m_JumpSpeedRange.x, m_JumpSpeedRange.y, FractionWithin(distance, m_JumpSpeedDistanceRef));
  const float jumpHeight =
      Mathf::Lerp(m_JumpHeightRange.x, m_JumpHeightRange.y, FractionWithin(distance, m_JumpHeightDistanceRef));
  SetAnimTrigger("Jump", true);

  // Progress along z; a target level with the body completes each half at once.
  float elapsedDistance = 0.0f;
  auto advance = [&] {
    elapsedDistance += Time::DeltaTime() * jumpSpeed;
    return halfDistance == 0.0f ? 1.0f : Mathf::Clamp01(elapsedDistance / halfDistance);
  };
  auto report = [&] {
    if (onJump) onJump(m_RightFootTr->Position(), jumpHeight);
  };

  float percent = 0.0f;
  do {  // rising half
    percent = advance();
    // The curve shapes height, turn and feet, while the plain percent drives the path, so the body
    // moves evenly along z whatever the curve looks like.
    const float h = m_JumpCurve.Evaluate(percent);
    UpdateJumpAutoPos(from, inter, jumpHeight, h, percent);
    // The turn happens in the rising half alone; the angle reached at the top is then held through
    // the fall.
    if (hasRotation) UpdateJumpAutoRot(0.0f, rotation, h);
    UpdateJumpAutoFeet(h);
    UpdateJumpAutoPoles(h, jumpHeight);
    report();
    co_await NextFrame{};
  } while (percent < 1.0f);

  // The second half starts from zero, dropping whatever the last rising step covered beyond the
  // midpoint.
  elapsedDistance = 0.0f;
  do {  // falling half: the rising curve mirrored
    percent = advance();
    // For a curve from 0 to 1 this runs from 1 down to 0. A curve value of 0.75 at half time gives
    // 0.75 - 1 + 1 = 0.75, the same height as on the way up.
    const float h = m_JumpCurve.Evaluate(percent) - 2.0f * percent + 1.0f;
    UpdateJumpAutoPos(inter, to, jumpHeight, h, percent);
    UpdateJumpAutoFeet(h);
    UpdateJumpAutoPoles(h, jumpHeight);
    report();
    co_await NextFrame{};
  } while (percent < 1.0f);

  // Sets the exact landing pose even if the curve does not end at 1, and before the callback,
  // which reads the foot position.
  UpdateJumpAutoPos(inter, to, jumpHeight, 0.0f, 1.0f);
  UpdateJumpAutoFeet(0.0f);
  UpdateJumpAutoPoles(0.0f, jumpHeight);
  // Called last because it may start the next movement, and nothing from this jump may overwrite
  // that one's first pose.
  if (onJumpEnded) onJumpEnded(m_RightFootTr->Position(), jumpHeight);
}

void Player::UpdateJumpAutoPos(Vector3 from, Vector3 to, float jumpHeight, float heightPercent, float percent) {
  const float p = Mathf::Clamp01(percent);
  // A wider stance lowers the body throughout, at take-off and landing too: with a reduction of
  // 0.5 and the feet half spread, it sits 0.25 lower.
  const float height = Mathf::Lerp(0.0f, jumpHeight, heightPercent) - m_JumpHeightReduction * SpreadFraction();
  GetTransform().SetPosition(from + (to - from) * p + Vector3(0.0f, height, 0.0f));
}

void Player::UpdateJumpAutoRot(float fromRot, float toRot, float percent) {
  // These are absolute angles, so any pitch or roll the body had is reset to 0.
  GetTransform().SetEulerAngles({0.0f, fromRot + (toRot - fromRot) * Mathf::Clamp01(percent), 0.0f});
}

void Player::UpdateJumpAutoFeet(float percent) {
  const float lift = Mathf::Lerp(0.0f, m_JumpFootsHeight, percent);
  const float pitch = Mathf::Lerp(0.0f, m_JumpMaxFootXAngle, percent);
  // The feet roll in opposite directions, more the further they are apart. Their z and yaw are
  // read back and written unchanged.
  const float roll = Mathf::Lerp(0.0f, m_MaxFootZAngle, SpreadFraction());
  const float x = m_FootOffset * m_ScaleFactor;
  const float y = m_BaseFootY + lift;

  m_LeftFootTr->SetLocalPosition({-x, y, m_LeftFootTr->LocalPosition().z});
  m_LeftFootTr->SetLocalEulerAngles({pitch, m_LeftFootTr->LocalEulerAngles().y, -roll});
  m_RightFootTr->SetLocalPosition({x, y, m_RightFootTr->LocalPosition().z});
  m_RightFootTr->SetLocalEulerAngles({pitch, m_RightFootTr->LocalEulerAngles().y, roll});
}

void Player::UpdateJumpAutoPoles(float percent, float jumpHeight) {
  // The poles spread half as far as the feet, but no closer than the range allows: with {0.2, 2},
  // an offset of 1 puts them at 0.5 and an offset of 0.3 at 0.2.
  const float c = Mathf::Clamp(m_FootOffset * 0.5f, m_FootOffsetRange.x, m_FootOffsetRange.y);
  // The jump height is in world units and the pole position is local, hence the scale factor.
  const float y = m_BasePoleY + percent * jumpHeight * m_LocalScaleFactor;
  m_LeftFootPoleTr->SetLocalPosition({-c * m_ScaleFactor, y, m_LeftFootPoleTr->LocalPosition().z});
  m_RightFootPoleTr->SetLocalPosition({c * m_ScaleFactor, y, m_RightFootPoleTr->LocalPosition().z});
}

void Player::UpdateMoveFeet(float yOffset) {
  // Only the foot positions are set here; foot angles and poles stay as the last jump left them.
  // Calling this each frame is what makes swipes show during a move.
  const float x = m_FootOffset * m_ScaleFactor;
  const float y = m_BaseFootY + yOffset;
  m_LeftFootTr->SetLocalPosition({-x, y, m_LeftFootTr->LocalPosition().z});
  m_RightFootTr->SetLocalPosition({x, y, m_RightFootTr->LocalPosition().z});
}

float Player::SpreadFraction() const {
  // 0 is the narrowest stance and 1 the widest. OnMove keeps the offset inside the range, so the
  // result leaves 0 to 1 only if the authored start offset lies outside it.
  return (m_FootOffset - m_FootOffsetRange.x) / (m_FootOffsetRange.y - m_FootOffsetRange.x);
}

void Player::SetAnimTrigger(const std::string& trigger, bool forClones) {
  m_Animator->SetTrigger(trigger);
  // A trigger set with false stays with the player, as "Win" does.
  if (forClones) m_LastAnimTrigger = trigger;
}

void Player::SetFootstepsVisible(bool visible) {
  m_LeftFootStep->SetVisible(visible);
  m_RightFootStep->SetVisible(visible);
}

// --- Feet and swipe ----------------------------------------------------------

float Player::GetFootSize() const { return m_HasBigShoes ? c_BigFootSize : c_FootSize; }

Vector3 Player::GetLeftFootPos() const { return m_LeftFootTr->Position(); }

Vector3 Player::GetRightFootPos() const { return m_RightFootTr->Position(); }

// Swipes act through the offsets given to OnMove, so the start and end positions have no effect.
void Player::OnStartMove(float pos) { (void)pos; }

void Player::OnMove(float offset) {
  if (!m_IsInputting) return;
  // Clamping at each step means that swiping past the limit stores no surplus: at a maximum of 2,
  // adding 1 and then -0.5 gives 1.5.
  m_FootOffset = Mathf::Clamp(m_FootOffset + offset, m_FootOffsetRange.x, m_FootOffsetRange.y);
}

void Player::OnEndMove(float pos) { (void)pos; }

// --- Renderer colours --------------------------------------------------------

void Player::GetRendererColors(Renderer& renderer, std::vector<Color>& albedos, std::vector<Color>& emissions) {
  // A material without a property leaves its slot at the default colour. SetRendererEmission
  // applies the same tests, so it never paints from such a slot.
  for (int i = 0; i < renderer.MaterialCount(); ++i) {
    const Material& material = *renderer.GetMaterial(i);
    const size_t slot = static_cast<size_t>(i);
    if (material.HasProperty("_Color") && slot < albedos.size()) albedos[slot] = material.GetColor("_Color");
    if (material.HasProperty("_EmissionColor") && slot < emissions.size())
      emissions[slot] = material.GetColor("_EmissionColor");
  }
}

void Player::SetRendererEmission(Renderer& renderer, const std::vector<Color>& albedos,
                                 const std::vector<Color>& emissions, Color toColor, float percent) {
  for (int i = 0; i < renderer.MaterialCount(); ++i) {
    Material& material = *renderer.GetMaterial(i);
    const size_t slot = static_cast<size_t>(i);
    // Blending starts from the stored colours and not from the current ones, so repeated calls do
    // not drift and percent 0 restores the original.
    if (material.HasProperty("_Color") && slot < albedos.size())
      material.SetColor("_Color", Lerp(albedos[slot], toColor, percent));
    if (material.HasProperty("_EmissionColor") && slot < emissions.size())
      material.SetColor("_EmissionColor", Lerp(emissions[slot], toColor, percent));
  }
}

Routine Player::GlowCoroutine() {
  std::vector<std::vector<Color>> matColors;
  std::vector<std::vector<Color>> matEmissionColors;
  // The colours must be stored before the first paint, since painting overwrites them in the
  // materials.
  for (Renderer* renderer : m_Renderers) {
    const size_t count = static_cast<size_t>(renderer->MaterialCount());
    matColors.emplace_back(count);
    matEmissionColors.emplace_back(count);
    GetRendererColors(*renderer, matColors.back(), matEmissionColors.back());
  }
  auto paint = [&](float percent) {
    for (size_t i = 0; i < m_Renderers.size(); ++i)
      SetRendererEmission(*m_Renderers[i], matColors[i], matEmissionColors[i], c_GlowColor, percent);
  };

  float time = 0.0f;
  do {
    // The glow lasts as long as the grace period in AbsorbFailure, so the pulsing red shows how
    // long failures are ignored.
    time += Time::DeltaTime() / m_BonusManager->m_SecondLifeRecovery;
    // The sine is mapped from -1..1 to 0..1. With three pulses, time 0 gives 0.5, time 1/12 gives
    // full red and time 1/4 gives the original colours.
    paint((std::sin(time * Mathf::PI * 2.0f * c_GlowPulses) + 1.0f) * 0.5f);
    co_await NextFrame{};
  } while (time < 1.0f);
  // The wave ends near 0.5, not at 0, so the stored colours have to be put back explicitly.
  paint(0.0f);
}

// --- Straight moves ----------------------------------------------------------

void Player::MoveAuto(Vector3 fromPos, Vector3 toPos, bool enableInput, float speedFactor, MoveCallback onMove,
                      MoveCallback onMoveEnded) {
  // This choice holds for the one move: EndStraightMove turns input on again.
  m_IsInputting = enableInput;
  SetAnimTrigger("Balance", true);
  StartRoutine(MoveAutoCoroutine(fromPos, toPos, speedFactor, std::move(onMove), std::move(onMoveEnded)));
}

void Player::MoveAccel(Vector3 fromPos, Vector3 toPos, bool enableInput, float accelFactor, MoveCallback onMove,
                       MoveCallback onMoveEnded) {
  m_IsInputting = enableInput;
  SetAnimTrigger("Crouch", true);
  StartRoutine(MoveAccelCoroutine(fromPos, toPos, accelFactor, std::move(onMove), std::move(onMoveEnded)));
}

void Player::MoveEndMiniGame(Vector3 fromPos, Vector3 toPos, bool enableInput, float accelFactor, MoveCallback onMove,
                             MoveCallback onMoveEnded) {
  m_IsInputting = enableInput;
  SetAnimTrigger("Balance", true);
  StartRoutine(MoveEndMiniGameCoroutine(fromPos, toPos, accelFactor, std::move(onMove), std::move(onMoveEnded)));
}

Routine Player::MoveAutoCoroutine(Vector3 fromPos, Vector3 toPos, float speedFactor, MoveCallback onMove,
                                  MoveCallback onMoveEnded) {
  const float distance = Vec::Distance(fromPos, toPos);
  const Vector3 dir = Vec::Normalized(toPos - fromPos);
  SetFootstepsVisible(false);
  float elapsedDistance = 0.0f;
  // The position is worked out from the start each frame, so the body stays on the line. When both
  // points coincide the loop is skipped, and the direction of a zero vector is never used.
  while (elapsedDistance < distance) {
    GetTransform().SetPosition(fromPos + dir * elapsedDistance);
    UpdateMoveFeet(0.0f);
    if (onMove) onMove(m_RightFootTr->Position());
    co_await NextFrame{};
    // The step is added after the wait, so the first frame shows the body exactly at fromPos.
    elapsedDistance += m_MoveSpeed * speedFactor * Time::DeltaTime();
  }
  EndStraightMove(toPos, onMoveEnded);
}

Routine Player::MoveAccelCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, MoveCallback onMove,
                                   MoveCallback onMoveEnded) {
  return AccelCoroutine(fromPos, toPos, accelFactor, true, std::move(onMove), std::move(onMoveEnded));
}

// Shares the speed rule of MoveAccel but keeps the feet at their base height.
Routine Player::MoveEndMiniGameCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, MoveCallback onMove,
                                         MoveCallback onMoveEnded) {
  return AccelCoroutine(fromPos, toPos, accelFactor, false, std::move(onMove), std::move(onMoveEnded));
}

Routine Player::AccelCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, bool liftFeet, MoveCallback onMove,
                               MoveCallback onMoveEnded) {
  const float distance = Vec::Distance(fromPos, toPos);
  const Vector3 dir = Vec::Normalized(toPos - fromPos);
  const float startSpeed = m_MoveSpeed;
  const float endSpeed = m_MoveSpeed * accelFactor;
  float speed = startSpeed;
  SetFootstepsVisible(false);
  float elapsedDistance = 0.0f;
  while (elapsedDistance < distance) {
    // The speed grows with the distance covered, not with time.
    const float f = Mathf::Clamp01(elapsedDistance / distance);
    // With m_MoveSpeed 4 and a factor of 3, the speed halfway is 8. The factor must be above 0: at
    // 0 the speed would fade out before the end and the move would not finish.
    speed = Mathf::Lerp(startSpeed, endSpeed, f);
    GetTransform().SetPosition(fromPos + dir * elapsedDistance);
    // The lift is complete after the first quarter of the distance: at f = 0.125 the feet are 0.1
    // up, half of c_AccelFootLift.
    UpdateMoveFeet(liftFeet ? Mathf::Lerp(0.0f, c_AccelFootLift, Mathf::Clamp01(f * 4.0f)) : 0.0f);
    if (onMove) onMove(m_RightFootTr->Position());
    co_await NextFrame{};
    elapsedDistance += speed * Time::DeltaTime();
  }
  EndStraightMove(toPos, onMoveEnded);
}

void Player::EndStraightMove(Vector3 toPos, const MoveCallback& onMoveEnded) {
  // Removes the overshoot or shortfall of the last step. Footsteps and input are restored before
  // the callback, because it may start another move with settings of its own that must win.
  GetTransform().SetPosition(toPos);
  SetFootstepsVisible(true);
  m_IsInputting = true;
  if (onMoveEnded) onMoveEnded(m_RightFootTr->Position());
}

// --- Hand grab ---------------------------------------------------------------

void Player::JumpHandGrab(const Path& path, float jumpSpeed, float handOffset, OnJumpEnded onJumpEnded) {
  // A hand grab runs in three calls: this one, then MoveHandGrab, then FinishHandGrab. Footsteps
  // and hand IK stay switched from here until the last call restores them.
  SetFootstepsVisible(false);
  SetAnimTrigger("Idle", true);
  StartRoutine(JumpHandGrabCoroutine(path, jumpSpeed, handOffset, std::move(onJumpEnded)));
}

void Player::MoveHandGrab(const Path& path, bool enableInput, MoveCallback onMove, MoveCallback onMoveEnded) {
  // The value stays in force after the path ends, until another move or phase change sets it.
  m_IsInputting = enableInput;
  StartRoutine(MoveHandGrabCoroutine(path, std::move(onMove), std::move(onMoveEnded)));
}

// Has no end callback and changes the rotation alone, so a jump without a turn can run alongside
// it. One with a turn would write the same rotation each frame.
void Player::FinishHandGrab() { StartRoutine(FinishHandGrabCoroutine()); }

Vector3 Player::HangingPosition(const Vector3& grabPoint, const Vector3& normal) {
  // With the normal pointing straight up and a grab point at height 10, the body hangs at height
  // 3.
  return grabPoint - normal * c_HangDistance;
}

Quaternion Player::HangingRotation(const Vector3& normal) {
  // Right crossed with the normal gives a forward direction at right angles to both: an upward
  // normal yields +z, along the track. The normal must not be parallel to Right, or the product is
  // zero and gives no direction.
  return Rot::LookRotation(glm::cross(Vec::Right, normal), Vec::Up);
}

// The path is copied into the routine, because the caller's reference may be gone after the first
// wait.
Routine Player::JumpHandGrabCoroutine(Path path, float jumpSpeed, float handOffset, OnJumpEnded onJumpEnded) {
  const Vector3 grab = path.GetPointAtDistance(0.0f);
  const Vector3 normal = path.GetNormalAtDistance(0.0f);
  const Vector3 targetFeetPos = HangingPosition(grab, normal);
  const Quaternion fromRot = GetTransform().Rotation();
  const Quaternion toRot = HangingRotation(normal);

  m_LeftHandIK->SetEnabled(true);
  m_RightHandIK->SetEnabled(true);
  // The starts are read from the IK objects, not from the hand targets, so the targets set off
  // from there and not from wherever an earlier grab left them.
  const Vector3 leftTargetFrom = m_LeftHandIK->GetTransform().Position();
  const Vector3 leftTargetTo = grab + Vec::Left * handOffset;
  m_LeftHandTr->SetLocalRotation(Rot::Euler(0.0f, 90.0f, -90.0f));
  const Vector3 rightTargetFrom = m_RightHandIK->GetTransform().Position();
  const Vector3 rightTargetTo = grab + Vec::Right * handOffset;
  m_RightHandTr->SetLocalRotation(Rot::Euler(0.0f, -90.0f, 90.0f));

  const Vector3 from = GetTransform().Position();
  const float distance = targetFeetPos.z - from.z;  // progress along z
  float percent = 0.0f;
  float elapsedDistance = 0.0f;
  do {
    elapsedDistance += Time::DeltaTime() * jumpSpeed;
    // A grab point level with the body in z finishes in a single step, as in the automatic jump.
    percent = distance == 0.0f ? 1.0f : Mathf::Clamp01(elapsedDistance / distance);
    // One curve value moves hands, body, rotation and feet, so they all arrive together.
    const float a = m_HandGrabJumpCurve.Evaluate(percent);
    m_LeftHandTr->SetPosition(Vec::Lerp(leftTargetFrom, leftTargetTo, a));
    m_RightHandTr->SetPosition(Vec::Lerp(rightTargetFrom, rightTargetTo, a));
    GetTransform().SetPositionAndRotation(Vec::Lerp(from, targetFeetPos, a), Rot::Lerp(fromRot, toRot, a));
    UpdateMoveFeet(Mathf::Lerp(0.0f, c_HandGrabFootLift, a));
    co_await NextFrame{};
  } while (percent < 1.0f);

  // Sets the exact hanging pose, from which MoveHandGrabCoroutine can carry on at distance 0 of
  // the same path without a visible step.
  GetTransform().SetPositionAndRotation(targetFeetPos, toRot);
  // Unlike the other callbacks this one is not tested, so callers must pass one. The move has no
  // arc, hence the height of 0.
  onJumpEnded(m_RightFootTr->Position(), 0.0f);
}

Routine Player::MoveHandGrabCoroutine(Path path, MoveCallback onMove, MoveCallback onMoveEnded) {
  float elapsedDistance = 0.0f;
  while (elapsedDistance < path.Length()) {
    const Vector3 handPos = path.GetPointAtDistance(elapsedDistance);
    const Vector3 normal = path.GetNormalAtDistance(elapsedDistance);
    GetTransform().SetPositionAndRotation(HangingPosition(handPos, normal), HangingRotation(normal));
    UpdateMoveFeet(c_HandGrabFootLift);
    co_await NextFrame{};
    elapsedDistance += Time::DeltaTime() * c_HangSpeed;
    // This passes the path point the frame was placed by, not the right foot as the straight moves
    // do.
    if (onMove) onMove(handPos);
  }
  if (onMoveEnded) onMoveEnded(m_RightFootTr->Position());
}

Routine Player::FinishHandGrabCoroutine() {
  m_LeftHandIK->SetEnabled(false);
  m_RightHandIK->SetEnabled(false);
  const Quaternion from = GetTransform().Rotation();
  const Quaternion to = Rot::Identity;
  float time = 0.0f;
  do {
    time += c_TurnBackSpeed * Time::DeltaTime();
    GetTransform().SetRotation(Rot::Lerp(from, to, time));
    co_await NextFrame{};
  } while (time < 1.0f);
  // The last step may carry the time past 1, so the upright rotation is set exactly.
  GetTransform().SetRotation(to);
  SetFootstepsVisible(true);
}

// --- Failure and the end -----------------------------------------------------

bool Player::AbsorbFailure() {
  if (m_HasExtraLife) {
    m_HasExtraLife = false;
    if (m_ExtraLife) m_ExtraLife->Hit();
    // Without this flag, a player who never had a second life could pass the time test below early
    // in a run. With the life spent at 10 s and a recovery of 2 s, failures are ignored until just
    // before 12 s.
    m_OnExtraLife = true;
    m_ExtraLifeTime = Time::TimeSinceStart();
    StartRoutine(GlowCoroutine());
    return true;
  }
  // The grace period: every failure right after the second life is ignored.
  return m_OnExtraLife && Time::TimeSinceStart() - m_ExtraLifeTime < m_BonusManager->m_SecondLifeRecovery;
}

// Returns false when the failure was absorbed, in which case the body, its routines and the phase
// stay as they are.
bool Player::Die() {
  if (AbsorbFailure()) return false;
  LeaveBody();
  m_FSMManager->ChangePhase(GamePhase::FAILURE);
  return true;
}

// A death here still ends the level as a SUCCESS; the multiplier is only logged.
bool Player::DieEndMiniGame(int multiplier) {
  Log::Info("Die with x" + std::to_string(multiplier));
  if (AbsorbFailure()) return false;
  LeaveBody();
  m_FSMManager->ChangePhase(GamePhase::SUCCESS);
  return true;
}

void Player::LeaveBody() {
  // This ends the running move and any glow, so no end callback can start the next element after
  // the death.
  StopAllRoutines();
  SetFootstepsVisible(false);
  // Only the renderers go off. The player object stays active and still handles the phase change
  // that follows.
  for (Renderer* renderer : m_Renderers) renderer->SetEnabled(false);
  const Transform& body = GetTransform();
  if (GameObject* copy = PlaceRagdoll(body.Position(), body.Rotation()))
    if (auto* ragdoll = copy->GetComponent<PlayerRagdoll>()) {
      // The ragdoll takes over pose and look from the hips down, so it continues from the body's
      // last frame.
      PlayerRagdoll::CopyBoneRecursive(ragdoll->m_ParentHips, m_ParentHips);
      PlayerRagdoll::CopyLookRecursive(ragdoll->m_ParentHips, m_ParentHips);
    }
}

void Player::PrepareRagdoll() {
  // The copy is made during set-up, so at the death PlaceRagdoll only has to move it and switch it
  // on.
  if (!m_Ragdoll) return;
  World& world = GetGameObject().GetWorld();
  // Made under an inactive holder, so none of it wakes before the death;
  // then a root object of its own, as a copy made at the death would be.
  GameObject* holder = world.CreateGameObject("RagdollHolder");
  holder->SetActive(false);
  GameObject* copy = m_Ragdoll->Instantiate(world, &holder->GetTransform());
  if (copy) {
    // It must be inactive itself before it leaves the inactive holder, or detaching it would wake
    // its components.
    copy->SetActive(false);
    copy->GetTransform().SetParent(nullptr);
  }
  // The copy has left the holder by now, so it is not destroyed along with it.
  world.Destroy(holder);
  m_ReadyRagdoll = copy;
}

GameObject* Player::PlaceRagdoll(const Vector3& position, const Quaternion& rotation) {
  GameObject* ready = m_ReadyRagdoll.Get();
  // Letting go of the copy hands it to the scene: OnDestroy will no longer remove it.
  m_ReadyRagdoll.Reset();
  // Falls back to a fresh copy when none was prepared or the prepared one is gone.
  if (!ready) return Instantiate(m_Ragdoll, position, rotation);
  ready->GetTransform().SetPosition(position);
  ready->GetTransform().SetRotation(rotation);
  // Its components wake now, at the body's place, as a new copy's would.
  ready->SetActive(true);
  return ready;
}

void Player::OnFinalJumpEnded(Vector3 footPos, float jumpHeight) {
  (void)footPos;
  (void)jumpHeight;
  SetFootstepsVisible(false);
  // With the foot IK off and root motion on, the winning animation can place the feet and move the
  // object itself; the jump routine has written its last pose by now.
  for (LimbIK* ik : m_FootIKs) ik->SetEnabled(false);
  m_Animator->SetApplyRootMotion(true);
  SetAnimTrigger("Win", false);
  GetTransform().SetPosition(m_EndPos);
  m_FSMManager->ChangePhase(GamePhase::SUCCESS);
}

}  // namespace straddle
