/*
 * Drives the player's body through a level. From the GAME phase on, it takes elements from the
 * GameManager one at a time and hands itself to their Play; jumps, straight moves and hand grabs
 * run as routines that pose the body frame by frame and report their end through a callback.
 * Swipes only change m_FootOffset, which those poses read, so input shows while a routine runs. An
 * empty queue leads to the final jump and SUCCESS, while a failure that the second life does not
 * absorb swaps the body for a ragdoll. LateUpdate then places what follows the body and records
 * the clones' snapshot.
 */
#include "player/Player.h"

#include <cmath>
#include <string>

#include "elements/PatternElement.h"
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
#include "level/GameManager.h"
#include "player/CloneManager.h"
#include "player/Footstep.h"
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

// A reference the player cannot do without: absent or null fails the load.
template <class T>
void RequirePresent(Fields& _Fields, const char* _Name, T& _Value) {
  _Fields.Required(_Name, _Value);
  if (!_Value) _Fields.Fail(_Fields.Where(_Name), "must name an object");
}

// Names the null entry by index, such as m_Renderers[2]. An empty list passes, and the loops over
// it then do nothing.
template <class T>
void RequireAllPresent(Fields& _Fields, const char* _Name, std::vector<T*>& _Values) {
  _Fields.Required(_Name, _Values);
  for (size_t i = 0; i < _Values.size(); ++i)
    if (!_Values[i]) _Fields.Fail(_Fields.Where(_Name) + "[" + std::to_string(i) + "]", "must name an object");
}

// The reference pairs are divided by their span: equal ends would give NaNs.
void RequireDistinctEnds(Fields& _Fields, const char* _Name, const Vector2& _Pair) {
  if (_Pair.x == _Pair.y) _Fields.Fail(_Fields.Where(_Name), "needs two distinct ends");
}

// Where _Value lies between the pair's ends, after clamping it to them.
float FractionWithin(float _Value, const Vector2& _Ref) {
  // For a pair of 4 and 12, a distance of 6 gives 2 / 8 = 0.25, and a distance of 20 is clamped to
  // 12 and gives 1. The ends must differ, which RequireDistinctEnds checks at load.
  return (Mathf::Clamp(_Value, _Ref.x, _Ref.y) - _Ref.x) / (_Ref.y - _Ref.x);
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------

void Player::Describe(Fields& _F) {
  RequirePresent(_F, "m_LeftHandIK", m_LeftHandIK);
  RequirePresent(_F, "m_RightHandIK", m_RightHandIK);
  RequirePresent(_F, "m_LeftHandTr", m_LeftHandTr);
  RequirePresent(_F, "m_RightHandTr", m_RightHandTr);
  RequirePresent(_F, "m_LeftHandPoleTr", m_LeftHandPoleTr);
  RequirePresent(_F, "m_RightHandPoleTr", m_RightHandPoleTr);
  _F.Required("m_HandGrabJumpCurve", m_HandGrabJumpCurve);

  RequirePresent(_F, "m_Animator", m_Animator);
  RequirePresent(_F, "m_LeftFootTr", m_LeftFootTr);
  RequirePresent(_F, "m_RightFootTr", m_RightFootTr);
  RequirePresent(_F, "m_LeftFootPoleTr", m_LeftFootPoleTr);
  RequirePresent(_F, "m_RightFootPoleTr", m_RightFootPoleTr);
  RequirePresent(_F, "m_LeftFootStep", m_LeftFootStep);
  RequirePresent(_F, "m_RightFootStep", m_RightFootStep);
  RequirePresent(_F, "m_Ragdoll", m_Ragdoll);
  RequirePresent(_F, "m_ParentHips", m_ParentHips);
  RequireAllPresent(_F, "m_Renderers", m_Renderers);
  RequireAllPresent(_F, "m_FootIKs", m_FootIKs);

  _F.Field("m_CloneCount", m_CloneCount);
  _F.Field("m_ClonePrefab", m_ClonePrefab);
  if (m_ClonePrefab && !m_ClonePrefab->RootComponent("PlayerClone"))
    _F.Fail(_F.Where("m_ClonePrefab"), "must be a template with a PlayerClone at its root");
  _F.Field("m_LeftBigShoe", m_LeftBigShoe);
  _F.Field("m_RightBigShoe", m_RightBigShoe);

  _F.Required("m_MoveSpeed", m_MoveSpeed);
  _F.Required("m_JumpSpeedRange", m_JumpSpeedRange);
  _F.Required("m_JumpSpeedDistanceRef", m_JumpSpeedDistanceRef);
  _F.Required("m_JumpHeightDistanceRef", m_JumpHeightDistanceRef);
  _F.Required("m_JumpHeightRange", m_JumpHeightRange);
  _F.Required("m_JumpHeightReduction", m_JumpHeightReduction);
  _F.Required("m_JumpMaxFootXAngle", m_JumpMaxFootXAngle);
  _F.Required("m_JumpFootsHeight", m_JumpFootsHeight);
  _F.Required("m_JumpCurve", m_JumpCurve);
  _F.Required("m_StartFootOffset", m_StartFootOffset);
  _F.Required("m_FootOffsetRange", m_FootOffsetRange);
  _F.Required("m_MaxFootZAngle", m_MaxFootZAngle);

  RequireDistinctEnds(_F, "m_JumpSpeedDistanceRef", m_JumpSpeedDistanceRef);
  RequireDistinctEnds(_F, "m_JumpHeightDistanceRef", m_JumpHeightDistanceRef);
  RequireDistinctEnds(_F, "m_FootOffsetRange", m_FootOffsetRange);
}

// Sets up everything before subscribing to phase changes, since the handler for GAME already uses
// the clones, the footsteps and the managers. The bonus manager is needed by the set-up steps and
// is used there without a null test.
void Player::Awake() {
  m_MainCamera = MainCamera::Instance();
  m_FSMManager = FSMManager::Instance();
  m_GameManager = GameManager::Instance();
  m_BonusManager = BonusManager::Instance();
  m_CloneManager = CloneManager::Instance();
  m_SoundManager = SoundManager::Instance();
  m_VibrationManager = VibrationManager::Instance();

  const float scale = GetTransform().LocalScale().x;
  // Turns world lengths into local ones: at a body scale of 0.5 the factor is 2, so a rise of 4
  // world units is 8 local units.
  m_LocalScaleFactor = 1.0f / scale;
  m_ScaleFactor = c_RefScaleFactor / scale;

  // The rest heights are read before any jump or move changes them, because later poses add their
  // lift to these values. The left side's heights serve both sides.
  m_BaseFootY = m_LeftFootTr->LocalPosition().y;
  m_BasePoleY = m_LeftFootPoleTr->LocalPosition().y;
  m_FootOffset = m_StartFootOffset;

  SetFootstepsVisible(false);
  // The hand IKs stay off until a hand grab switches them on.
  m_LeftHandIK->SetEnabled(false);
  m_RightHandIK->SetEnabled(false);

  SetUpExtraLife();
  SetUpGoldenCharacter();
  SetUpClones();
  SetUpBigShoes();
  PrepareRagdoll();

  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

// The flag, not the marker, grants the second life: if no marker can be made, the life still
// counts and only its display is missing.
void Player::SetUpExtraLife() {
  m_HasExtraLife = m_BonusManager->IsBonusActive("SecondLife");
  if (!m_HasExtraLife) return;
  const Vector3 pos = GetTransform().Position() + Vec::Up * m_BonusManager->m_SecondLifeHeight;
  if (GameObject* marker = Instantiate(m_BonusManager->m_SecondLifePrefab, pos, Rot::Identity))
    m_ExtraLife = marker->GetComponent<ExtraLife>();
}

// Replaces the material in each slot of the listed renderers. GlowCoroutine reads its base colours
// later, so its pulses start from and return to the golden look.
void Player::SetUpGoldenCharacter() {
  if (!m_BonusManager->IsBonusActive("GoldenCharacter")) return;
  for (Renderer* renderer : m_Renderers)
    for (int i = 0; i < renderer->MaterialCount(); ++i) renderer->SetSharedMaterial(i, m_BonusManager->m_GoldenCharacterMat);
}

// Each clone is created awake (it registers for snapshots), then waits
// switched off until GAME. Clone i follows 0.1 * i s later, at opacity 1 / i.
void Player::SetUpClones() {
  m_HasClone = m_BonusManager->IsBonusActive("Clones");
  if (!m_HasClone) return;
  m_Clones.clear();
  const Transform& body = GetTransform();
  // Counting from 1 keeps the opacity division away from zero: clone 1 trails by 0.1 s at full
  // opacity, clone 4 by 0.4 s at a quarter.
  for (int i = 1; i <= m_CloneCount; ++i) {
    GameObject* object = m_ClonePrefab ? Instantiate(m_ClonePrefab, body.Position(), body.Rotation()) : nullptr;
    PlayerClone* clone = object ? object->GetComponent<PlayerClone>() : nullptr;
    // A missing prefab or component skips the clone, so m_Clones may hold fewer than m_CloneCount.
    if (!clone) continue;
    clone->Init(static_cast<float>(i) * 0.1f, 1.0f / static_cast<float>(i));
    object->SetActive(false);
    m_Clones.emplace_back(clone);
  }
}

void Player::StartClones() {
  for (const Ref<PlayerClone>& clone : m_Clones) {
    // The reference is tested because a clone may have been destroyed since it was set up.
    if (!clone) continue;
    clone->GetGameObject().SetActive(true);
    clone->Play();
  }
}

// Each trigger reaches the clones once, in the snapshot of the frame that set it.
void Player::SnapshotForClones() {
  if (m_CloneManager) m_CloneManager->SnapshotPlayer(!m_LastAnimTrigger.empty(), m_LastAnimTrigger);
  m_LastAnimTrigger.clear();
}

void Player::DestroyClones() {
  for (const Ref<PlayerClone>& clone : m_Clones)
    if (clone) World::Current().Destroy(&clone->GetGameObject());
  m_Clones.clear();
}

// Scales and re-materials the ground markers only with the bonus, but sets the shoe objects either
// way, so shoes left active in the template are switched off without it.
void Player::SetUpBigShoes() {
  m_HasBigShoes = m_BonusManager->IsBonusActive("BigShoes");
  if (m_HasBigShoes) {
    const Vector3 scale = Vec::One * m_BonusManager->m_BigShoesFootstepScale;
    m_LeftFootStep->GetTransform().SetLocalScale(scale);
    m_LeftFootStep->SetMaterial(m_BonusManager->m_BigShoesLeftFootstepMat);
    m_RightFootStep->GetTransform().SetLocalScale(scale);
    m_RightFootStep->SetMaterial(m_BonusManager->m_BigShoesRightFootstepMat);
  }
  if (m_LeftBigShoe) m_LeftBigShoe->SetActive(m_HasBigShoes);
  if (m_RightBigShoe) m_RightBigShoe->SetActive(m_HasBigShoes);
}

// The marker, the unused ragdoll and the clones are objects of their own, so they are destroyed
// here by hand. A second life already spent leaves its marker alone, since AbsorbFailure has
// cleared the flag. The listener must go too, because its lambda holds this player.
void Player::OnDestroy() {
  if (m_HasExtraLife && m_ExtraLife) World::Current().Destroy(&m_ExtraLife->GetGameObject());
  if (GameObject* ragdoll = m_ReadyRagdoll.Get()) World::Current().Destroy(ragdoll);
  if (m_HasClone) DestroyClones();
  FSMManager::onGamePhaseChanged.Remove(this);
}

void Player::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  (void)_OldPhase;
  switch (_NewPhase) {
    case GamePhase::FAILURE:
      m_IsPlaying = false;
      if (m_SoundManager) m_SoundManager->PlayFailure();
      if (m_VibrationManager) m_VibrationManager->FailureHaptic();
      // The shoes are separate objects that LeaveBody does not hide with the body's renderers.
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
    // The order matters: markers and input are switched on before the first element plays, so that
    // a move started from there can still hide the markers or lock the input. The other way round,
    // these lines would undo its settings.
    case GamePhase::GAME:
      m_IsPlaying = true;
      if (m_HasClone) StartClones();
      SetFootstepsVisible(true);
      m_IsInputing = true;
      GoToNextElement();
      break;
    default:
      break;
  }
}

// Runs after the frame's movement. The ground height comes first because PlaceFootsteps uses it,
// and the snapshot comes last, once the frame's state is settled. Snapshots stop as soon as
// SUCCESS or FAILURE clears m_IsPlaying.
void Player::LateUpdate() {
  UpdateGroundHeight();
  PlaceFootsteps();
  if (m_HasExtraLife && m_ExtraLife)
    m_ExtraLife->GetTransform().SetPosition(GetTransform().Position() + Vec::Up * m_BonusManager->m_SecondLifeHeight);
  if (m_IsPlaying && m_HasClone) SnapshotForClones();
}

void Player::UpdateGroundHeight() {
  RaycastHit hit;
  // When the ray finds nothing within its length, as over a gap, the last ground height stays in
  // use.
  if (Physics::Raycast(GetTransform().Position(), Vec::Down, hit, c_GroundRayLength)) m_CurrentLevelY = hit.point.y;
}

// Takes x and z from the feet but the height from the ground under the body, so the markers stay
// down while the feet lift. Ground at 2 puts both markers at 2.1, the small gap keeping them clear
// of the surface.
void Player::PlaceFootsteps() {
  const Vector3 left = m_LeftFootTr->Position();
  const Vector3 right = m_RightFootTr->Position();
  m_LeftFootStep->GetTransform().SetPosition({left.x, m_CurrentLevelY + c_FootstepHeight, left.z});
  m_RightFootStep->GetTransform().SetPosition({right.x, m_CurrentLevelY + c_FootstepHeight, right.z});
}

// --- The element queue -------------------------------------------------------

void Player::GoToNextElement() {
  if (PatternElement* current = m_CurrentElement.Get()) {
    m_MainCamera->m_TargetHeight = current->GetTransform().Position().y;
    current->Pass();
  }
  m_CurrentElement = m_GameManager->GoToNextElement();
  if (PatternElement* next = m_CurrentElement.Get())
    next->Play(this);
  else
    StartFinalJump();
}

void Player::StartFinalJump() {
  // Kept in a member because OnFinalJumpEnded puts the body exactly there.
  m_EndPos = m_GameManager->GetEndPos();
  StartRoutine(JumpAutoCoroutine(m_EndPos, nullptr,
                                 [this](Vector3 _FootPos, float _JumpHeight) { OnFinalJumpEnded(_FootPos, _JumpHeight); },
                                 true, c_FinalJumpRotation));
}

// A winning hit leaves the tile current and unpassed: the final jump lands on the next one.
void Player::PassTutoElement() {
  if (m_GameManager->PassTutoElement())
    StartFinalJump();
  else
    GoToNextElement();
}

// Unlike a winning hit in PassTutoElement, a failed one goes on to the next element.
void Player::FailTutoElement() {
  m_GameManager->FailTutoElement();
  GoToNextElement();
}

// --- The automatic jump ------------------------------------------------------

void Player::JumpAuto(Vector3 _TargetPos, OnJump _OnJump, OnJumpEnded _OnJumpEnded, bool _HasRotation,
                      float _Rotation) {
  StartRoutine(JumpAutoCoroutine(_TargetPos, std::move(_OnJump), std::move(_OnJumpEnded), _HasRotation, _Rotation));
}

// Moves the body in two halves, up to the midpoint and down to the target, with speed and height
// both chosen from the distance along z. Arguments are taken by value because the routine resumes
// after its caller has returned. The feet are posed again each frame, so a swipe during the jump
// still changes where they land.
Routine Player::JumpAutoCoroutine(Vector3 _TargetPos, OnJump _OnJump, OnJumpEnded _OnJumpEnded, bool _HasRotation,
                                  float _Rotation) {
  const Vector3 from = GetTransform().Position();
  const Vector3 to = _TargetPos;
  const float distance = to.z - from.z;
  const float halfDistance = distance * 0.5f;
  // The midpoint of the straight line, y included, so a jump to a higher target climbs evenly
  // while the arc is added on top.
  const Vector3 inter{from.x + (to.x - from.x) * 0.5f, from.y + (to.y - from.y) * 0.5f, from.z + halfDistance};
  const float jumpSpeed =
      Mathf::Lerp(m_JumpSpeedRange.x, m_JumpSpeedRange.y, FractionWithin(distance, m_JumpSpeedDistanceRef));
  const float jumpHeight =
      Mathf::Lerp(m_JumpHeightRange.x, m_JumpHeightRange.y, FractionWithin(distance, m_JumpHeightDistanceRef));
  SetAnimTrigger("Jump", true);

  // Progress along z; a target level with the body completes each half at once.
  float elapsedDistance = 0.0f;
  auto advance = [&] {
    // The speed is measured along z: a jump of 8 at speed 10 has halves of 4 that take 0.4 s each.
    // Sideways and vertical travel simply keep pace.
    elapsedDistance += Time::DeltaTime() * jumpSpeed;
    return halfDistance == 0.0f ? 1.0f : Mathf::Clamp01(elapsedDistance / halfDistance);
  };
  auto report = [&] {
    // Reports after the pose is set, so the callback sees this frame's foot position.
    if (_OnJump) _OnJump(m_RightFootTr->Position(), jumpHeight);
  };

  float percent = 0.0f;
  // Testing at the end gives each half at least one posed frame, even when the distance is zero.
  do {  // rising half
    percent = advance();
    const float h = m_JumpCurve.Evaluate(percent);
    UpdateJumpAutoPos(from, inter, jumpHeight, h, percent);
    // The turn belongs to the rising half only. It follows the height curve, so it is complete at
    // the top if the curve ends at 1, and the falling half keeps that heading.
    if (_HasRotation) UpdateJumpAutoRot(0.0f, _Rotation, h);
    UpdateJumpAutoFeets(h);
    UpdateJumpAutoPoles(h, jumpHeight);
    report();
    co_await NextFrame{};
  } while (percent < 1.0f);

  // The distance counts from zero again because percent measures one half, not the whole jump.
  elapsedDistance = 0.0f;
  do {  // falling half: the rising curve mirrored
    percent = advance();
    const float h = m_JumpCurve.Evaluate(percent) - 2.0f * percent + 1.0f;
    UpdateJumpAutoPos(inter, to, jumpHeight, h, percent);
    UpdateJumpAutoFeets(h);
    UpdateJumpAutoPoles(h, jumpHeight);
    report();
    co_await NextFrame{};
  } while (percent < 1.0f);

  // Sets the landing pose once more with a height of exactly 0, whatever value the curve ends on,
  // and with the newest foot offset. The callback therefore gets the true landing position of the
  // foot.
  UpdateJumpAutoPos(inter, to, jumpHeight, 0.0f, 1.0f);
  UpdateJumpAutoFeets(0.0f);
  UpdateJumpAutoPoles(0.0f, jumpHeight);
  if (_OnJumpEnded) _OnJumpEnded(m_RightFootTr->Position(), jumpHeight);
}

// Adds the arc to the straight line between the two points and lowers the body as the feet spread.
// With a jump height of 4, a height percent of 0.5, a reduction of 1 and feet half spread, the
// offset is 2 - 0.5 = 1.5. The reduction also applies at take-off and landing, so a spread stance
// ends below the target point.
void Player::UpdateJumpAutoPos(Vector3 _From, Vector3 _To, float _JumpHeight, float _HeightPercent, float _Percent) {
  const float p = Mathf::Clamp01(_Percent);
  const float height = Mathf::Lerp(0.0f, _JumpHeight, _HeightPercent) - m_JumpHeightReduction * SpreadFraction();
  GetTransform().SetPosition(_From + (_To - _From) * p + Vector3(0.0f, height, 0.0f));
}

// Sets all three angles, so any pitch or roll the body had is cleared.
void Player::UpdateJumpAutoRot(float _FromRot, float _ToRot, float _Percent) {
  GetTransform().SetEulerAngles({0.0f, _FromRot + (_ToRot - _FromRot) * Mathf::Clamp01(_Percent), 0.0f});
}

// Places the feet symmetrically: x and roll get opposite signs, while lift and pitch are shared.
// Lift and pitch follow the jump's height, roll follows the spread. Local z and yaw are read back
// and kept as they are.
void Player::UpdateJumpAutoFeets(float _Percent) {
  const float lift = Mathf::Lerp(0.0f, m_JumpFootsHeight, _Percent);
  const float pitch = Mathf::Lerp(0.0f, m_JumpMaxFootXAngle, _Percent);
  const float roll = Mathf::Lerp(0.0f, m_MaxFootZAngle, SpreadFraction());
  const float x = m_FootOffset * m_ScaleFactor;
  const float y = m_BaseFootY + lift;

  m_LeftFootTr->SetLocalPosition({-x, y, m_LeftFootTr->LocalPosition().z});
  m_LeftFootTr->SetLocalEulerAngles({pitch, m_LeftFootTr->LocalEulerAngles().y, -roll});
  m_RightFootTr->SetLocalPosition({x, y, m_RightFootTr->LocalPosition().z});
  m_RightFootTr->SetLocalEulerAngles({pitch, m_RightFootTr->LocalEulerAngles().y, roll});
}

void Player::UpdateJumpAutoPoles(float _Percent, float _JumpHeight) {
  // The poles sit at half the foot offset but never nearer than the range's lower end: for a range
  // of 0.2 to 2, an offset of 1 gives 0.5, and an offset of 0.3 gives 0.15, raised to 0.2.
  const float c = Mathf::Clamp(m_FootOffset * 0.5f, m_FootOffsetRange.x, m_FootOffsetRange.y);
  // The jump height is in world units, so it is converted to the body's local scale before raising
  // the poles.
  const float y = m_BasePoleY + _Percent * _JumpHeight * m_LocalScaleFactor;
  m_LeftFootPoleTr->SetLocalPosition({-c * m_ScaleFactor, y, m_LeftFootPoleTr->LocalPosition().z});
  m_RightFootPoleTr->SetLocalPosition({c * m_ScaleFactor, y, m_RightFootPoleTr->LocalPosition().z});
}

// Sets only the feet's positions; unlike the jump pose, it leaves their rotation alone.
void Player::UpdateMoveFeets(float _YOffset) {
  const float x = m_FootOffset * m_ScaleFactor;
  const float y = m_BaseFootY + _YOffset;
  m_LeftFootTr->SetLocalPosition({-x, y, m_LeftFootTr->LocalPosition().z});
  m_RightFootTr->SetLocalPosition({x, y, m_RightFootTr->LocalPosition().z});
}

// Gives 0 with the feet at their closest and 1 at their widest. OnMove keeps the offset inside the
// range, and the authored start offset must lie there too for the result to stay within 0 and 1.
float Player::SpreadFraction() const {
  return (m_FootOffset - m_FootOffsetRange.x) / (m_FootOffsetRange.y - m_FootOffsetRange.x);
}

void Player::SetAnimTrigger(const std::string& _Trigger, bool _ForClones) {
  m_Animator->SetTrigger(_Trigger);
  // Only remembered here; the clones receive it with the snapshot at the end of the frame.
  if (_ForClones) m_LastAnimTrigger = _Trigger;
}

void Player::SetFootstepsVisible(bool _Visible) {
  m_LeftFootStep->SetVisible(_Visible);
  m_RightFootStep->SetVisible(_Visible);
}

// --- Feet and swipe ----------------------------------------------------------

float Player::GetFootSize() const { return m_HasBigShoes ? c_BigFootSize : c_FootSize; }

Vector3 Player::GetLeftFootPos() const { return m_LeftFootTr->Position(); }

Vector3 Player::GetRightFootPos() const { return m_RightFootTr->Position(); }

void Player::OnStartMove(float _Pos) { (void)_Pos; }

// Adds a swipe to the offset and does not touch the feet, which move when the running routine next
// poses them. Swipes made while input is locked are dropped, not saved up.
void Player::OnMove(float _Offset) {
  if (!m_IsInputing) return;
  m_FootOffset = Mathf::Clamp(m_FootOffset + _Offset, m_FootOffsetRange.x, m_FootOffsetRange.y);
}

void Player::OnEndMove(float _Pos) { (void)_Pos; }

// --- Renderer colours --------------------------------------------------------

void Player::GetRendererColors(Renderer& _Renderer, std::vector<Color>& _Albedos, std::vector<Color>& _Emissions) {
  for (int i = 0; i < _Renderer.MaterialCount(); ++i) {
    const Material& material = *_Renderer.GetMaterial(i);
    const size_t slot = static_cast<size_t>(i);
    // A slot whose material lacks the property keeps the default it was created with.
    // SetRendererEmission makes the same test, so that default is not painted back.
    if (material.HasProperty("_Color") && slot < _Albedos.size()) _Albedos[slot] = material.GetColor("_Color");
    if (material.HasProperty("_EmissionColor") && slot < _Emissions.size())
      _Emissions[slot] = material.GetColor("_EmissionColor");
  }
}

// Blends from the stored colours, not from the material's current ones, so repeated calls do not
// add up and a percent of 0 restores the original look.
void Player::SetRendererEmission(Renderer& _Renderer, const std::vector<Color>& _Albedos,
                                 const std::vector<Color>& _Emissions, Color _ToColor, float _Percent) {
  for (int i = 0; i < _Renderer.MaterialCount(); ++i) {
    Material& material = *_Renderer.GetMaterial(i);
    const size_t slot = static_cast<size_t>(i);
    if (material.HasProperty("_Color") && slot < _Albedos.size())
      material.SetColor("_Color", Lerp(_Albedos[slot], _ToColor, _Percent));
    if (material.HasProperty("_EmissionColor") && slot < _Emissions.size())
      material.SetColor("_EmissionColor", Lerp(_Emissions[slot], _ToColor, _Percent));
  }
}

// Pulses the body red for as long as the second life's grace period lasts. The original colours
// are gathered once, before the first paint, because every later paint starts from them.
Routine Player::GlowCoroutine() {
  std::vector<std::vector<Color>> matColors;
  std::vector<std::vector<Color>> matEmissionColors;
  for (Renderer* renderer : m_Renderers) {
    const size_t count = static_cast<size_t>(renderer->MaterialCount());
    matColors.emplace_back(count);
    matEmissionColors.emplace_back(count);
    GetRendererColors(*renderer, matColors.back(), matEmissionColors.back());
  }
  auto paint = [&](float _Percent) {
    for (size_t i = 0; i < m_Renderers.size(); ++i)
      SetRendererEmission(*m_Renderers[i], matColors[i], matEmissionColors[i], c_GlowColor, _Percent);
  };

  float time = 0.0f;
  do {
    time += Time::DeltaTime() / m_BonusManager->m_SecondLifeRecovery;
    // Maps the sine from -1..1 to 0..1. The glow starts half red, is fully red at a time of 1/12,
    // back to none at 3/12, and completes three such waves by time 1.
    paint((std::sin(time * Mathf::PI * 2.0f * c_GlowPulses) + 1.0f) * 0.5f);
    co_await NextFrame{};
  } while (time < 1.0f);
  // The last wave ends half red, so the original colours have to be put back.
  paint(0.0f);
}

// --- Straight moves ----------------------------------------------------------

void Player::MoveAuto(Vector3 _FromPos, Vector3 _ToPos, bool _EnableInput, float _SpeedFactor, MoveCallback _OnMove,
                      MoveCallback _OnMoveEnded) {
  // The lock holds for the length of the move; EndStraightMove gives input back.
  m_IsInputing = _EnableInput;
  SetAnimTrigger("Balance", true);
  StartRoutine(MoveAutoCoroutine(_FromPos, _ToPos, _SpeedFactor, std::move(_OnMove), std::move(_OnMoveEnded)));
}

// Shares its routine with MoveEndMiniGame; the two differ in the animation trigger and in whether
// the feet lift.
void Player::MoveAccel(Vector3 _FromPos, Vector3 _ToPos, bool _EnableInput, float _AccelFactor, MoveCallback _OnMove,
                       MoveCallback _OnMoveEnded) {
  m_IsInputing = _EnableInput;
  SetAnimTrigger("Crouch", true);
  StartRoutine(MoveAccelCoroutine(_FromPos, _ToPos, _AccelFactor, std::move(_OnMove), std::move(_OnMoveEnded)));
}

void Player::MoveEndMiniGame(Vector3 _FromPos, Vector3 _ToPos, bool _EnableInput, float _AccelFactor,
                             MoveCallback _OnMove, MoveCallback _OnMoveEnded) {
  m_IsInputing = _EnableInput;
  SetAnimTrigger("Balance", true);
  StartRoutine(
      MoveEndMiniGameCoroutine(_FromPos, _ToPos, _AccelFactor, std::move(_OnMove), std::move(_OnMoveEnded)));
}

// Covers the line at constant speed: with m_MoveSpeed 10 and a factor of 1.5, 30 units take 2 s.
// The position is set before the distance advances, so the first frame shows the start point
// itself. A zero distance skips the loop and goes straight to the end step.
Routine Player::MoveAutoCoroutine(Vector3 _FromPos, Vector3 _ToPos, float _SpeedFactor, MoveCallback _OnMove,
                                  MoveCallback _OnMoveEnded) {
  const float distance = Vec::Distance(_FromPos, _ToPos);
  const Vector3 dir = Vec::Normalized(_ToPos - _FromPos);
  SetFootstepsVisible(false);
  float elapsedDistance = 0.0f;
  while (elapsedDistance < distance) {
    GetTransform().SetPosition(_FromPos + dir * elapsedDistance);
    UpdateMoveFeets(0.0f);
    if (_OnMove) _OnMove(m_RightFootTr->Position());
    co_await NextFrame{};
    elapsedDistance += m_MoveSpeed * _SpeedFactor * Time::DeltaTime();
  }
  EndStraightMove(_ToPos, _OnMoveEnded);
}

Routine Player::MoveAccelCoroutine(Vector3 _FromPos, Vector3 _ToPos, float _AccelFactor, MoveCallback _OnMove,
                                   MoveCallback _OnMoveEnded) {
  // Not a coroutine itself: it returns the shared routine, so no second one is wrapped around it.
  return AccelCoroutine(_FromPos, _ToPos, _AccelFactor, true, std::move(_OnMove), std::move(_OnMoveEnded));
}

Routine Player::MoveEndMiniGameCoroutine(Vector3 _FromPos, Vector3 _ToPos, float _AccelFactor, MoveCallback _OnMove,
                                         MoveCallback _OnMoveEnded) {
  return AccelCoroutine(_FromPos, _ToPos, _AccelFactor, false, std::move(_OnMove), std::move(_OnMoveEnded));
}

// Like MoveAutoCoroutine, but the speed climbs from m_MoveSpeed to m_MoveSpeed times the factor.
// Starting from the normal speed matters, because a speed of zero at distance zero would never get
// the body moving.
Routine Player::AccelCoroutine(Vector3 _FromPos, Vector3 _ToPos, float _AccelFactor, bool _LiftFeet,
                               MoveCallback _OnMove, MoveCallback _OnMoveEnded) {
  const float distance = Vec::Distance(_FromPos, _ToPos);
  const Vector3 dir = Vec::Normalized(_ToPos - _FromPos);
  const float startSpeed = m_MoveSpeed;
  const float endSpeed = m_MoveSpeed * _AccelFactor;
  float speed = startSpeed;
  SetFootstepsVisible(false);
  float elapsedDistance = 0.0f;
  while (elapsedDistance < distance) {
    // The speed grows with the distance covered, not with time.
    const float f = Mathf::Clamp01(elapsedDistance / distance);
    // With a speed of 10 and a factor of 3, the body moves at 20 halfway along the line.
    speed = Mathf::Lerp(startSpeed, endSpeed, f);
    GetTransform().SetPosition(_FromPos + dir * elapsedDistance);
    // The lift completes in the first quarter of the way: an eighth of the distance gives half of
    // it, 0.1.
    UpdateMoveFeets(_LiftFeet ? Mathf::Lerp(0.0f, c_AccelFootLift, Mathf::Clamp01(f * 4.0f)) : 0.0f);
    if (_OnMove) _OnMove(m_RightFootTr->Position());
    co_await NextFrame{};
    elapsedDistance += speed * Time::DeltaTime();
  }
  EndStraightMove(_ToPos, _OnMoveEnded);
}

// Snaps to the target, since the last step may have passed it without being shown. Markers and
// input come back before the callback runs, because the callback may start the next move, which
// must be free to hide or lock them again.
void Player::EndStraightMove(Vector3 _ToPos, const MoveCallback& _OnMoveEnded) {
  GetTransform().SetPosition(_ToPos);
  SetFootstepsVisible(true);
  m_IsInputing = true;
  if (_OnMoveEnded) _OnMoveEnded(m_RightFootTr->Position());
}

// --- Hand grab ---------------------------------------------------------------

void Player::JumpHandGrab(const Path& _Path, float _JumpSpeed, float _HandOffset, OnJumpEnded _OnJumpEnded) {
  SetFootstepsVisible(false);
  SetAnimTrigger("Idle", true);
  StartRoutine(JumpHandGrabCoroutine(_Path, _JumpSpeed, _HandOffset, std::move(_OnJumpEnded)));
}

void Player::MoveHandGrab(const Path& _Path, bool _EnableInput, MoveCallback _OnMove, MoveCallback _OnMoveEnded) {
  m_IsInputing = _EnableInput;
  StartRoutine(MoveHandGrabCoroutine(_Path, std::move(_OnMove), std::move(_OnMoveEnded)));
}

void Player::FinishHandGrab() { StartRoutine(FinishHandGrabCoroutine()); }

// For a grab point at height 10 and a normal pointing straight up, the body hangs at height 3.
Vector3 Player::HangingPosition(const Vector3& _GrabPoint, const Vector3& _Normal) {
  return _GrabPoint - _Normal * c_HangDistance;
}

// The cross product with the right axis gives the direction of travel: an upward normal yields
// forward along z, and a tilted normal pitches the body with the path.
Quaternion Player::HangingRotation(const Vector3& _Normal) {
  return Rot::LookRotation(glm::cross(Vec::Right, _Normal), Vec::Up);
}

// Brings the hands, the body and the feet to the hanging pose together, all driven by one curve
// value. The path is copied because the caller's may be gone when the routine resumes.
Routine Player::JumpHandGrabCoroutine(Path _Path, float _JumpSpeed, float _HandOffset, OnJumpEnded _OnJumpEnded) {
  const Vector3 grab = _Path.GetPointAtDistance(0.0f);
  const Vector3 normal = _Path.GetNormalAtDistance(0.0f);
  const Vector3 targetFeetPos = HangingPosition(grab, normal);
  const Quaternion fromRot = GetTransform().Rotation();
  const Quaternion toRot = HangingRotation(normal);

  m_LeftHandIK->SetEnabled(true);
  m_RightHandIK->SetEnabled(true);
  const Vector3 leftTargetFrom = m_LeftHandIK->GetTransform().Position();
  // The hands go to either side of the grab point along the world's x axis, 2 * _HandOffset apart.
  const Vector3 leftTargetTo = grab + Vec::Left * _HandOffset;
  m_LeftHandTr->SetLocalRotation(Rot::Euler(0.0f, 90.0f, -90.0f));
  const Vector3 rightTargetFrom = m_RightHandIK->GetTransform().Position();
  const Vector3 rightTargetTo = grab + Vec::Right * _HandOffset;
  m_RightHandTr->SetLocalRotation(Rot::Euler(0.0f, -90.0f, 90.0f));

  const Vector3 from = GetTransform().Position();
  const float distance = targetFeetPos.z - from.z;  // progress along z
  float percent = 0.0f;
  float elapsedDistance = 0.0f;
  do {
    elapsedDistance += Time::DeltaTime() * _JumpSpeed;
    // A grab point level with the body along z would divide by zero, so it counts as reached at
    // once.
    percent = distance == 0.0f ? 1.0f : Mathf::Clamp01(elapsedDistance / distance);
    const float a = m_HandGrabJumpCurve.Evaluate(percent);
    m_LeftHandTr->SetPosition(Vec::Lerp(leftTargetFrom, leftTargetTo, a));
    m_RightHandTr->SetPosition(Vec::Lerp(rightTargetFrom, rightTargetTo, a));
    GetTransform().SetPositionAndRotation(Vec::Lerp(from, targetFeetPos, a), Rot::Lerp(fromRot, toRot, a));
    UpdateMoveFeets(Mathf::Lerp(0.0f, c_HandGrabFootLift, a));
    co_await NextFrame{};
  } while (percent < 1.0f);

  // Sets the exact hanging pose even if the curve does not end at 1, so MoveHandGrab can take over
  // from the same place without a jump.
  GetTransform().SetPositionAndRotation(targetFeetPos, toRot);
  // Called without a null test, so the caller must supply this callback. The height is 0 because
  // this move has no arc.
  _OnJumpEnded(m_RightFootTr->Position(), 0.0f);
}

// Slides the hanging body along the path at a constant speed, so a path of 25 units takes 2.5 s.
// Position and rotation are taken afresh from the path's normal each frame, which makes the body
// follow its bends.
Routine Player::MoveHandGrabCoroutine(Path _Path, MoveCallback _OnMove, MoveCallback _OnMoveEnded) {
  float elapsedDistance = 0.0f;
  while (elapsedDistance < _Path.Length()) {
    const Vector3 handPos = _Path.GetPointAtDistance(elapsedDistance);
    const Vector3 normal = _Path.GetNormalAtDistance(elapsedDistance);
    GetTransform().SetPositionAndRotation(HangingPosition(handPos, normal), HangingRotation(normal));
    UpdateMoveFeets(c_HandGrabFootLift);
    co_await NextFrame{};
    elapsedDistance += Time::DeltaTime() * c_HangSpeed;
    // Passes the hand's point on the path for the frame just shown, where the straight moves pass
    // the right foot's position.
    if (_OnMove) _OnMove(handPos);
  }
  if (_OnMoveEnded) _OnMoveEnded(m_RightFootTr->Position());
}

// Releases the hands at once, then turns the body back to no rotation over half a second.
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
  // Ends on the exact rotation, so no remainder of the turn carries into the next move.
  GetTransform().SetRotation(to);
  SetFootstepsVisible(true);
}

// --- Failure and the end -----------------------------------------------------

bool Player::AbsorbFailure() {
  if (m_HasExtraLife) {
    // Clearing the flag also stops LateUpdate from moving the marker and OnDestroy from destroying
    // it.
    m_HasExtraLife = false;
    if (m_ExtraLife) m_ExtraLife->Hit();
    m_OnExtraLife = true;
    m_ExtraLifeTime = Time::TimeSinceStart();
    StartRoutine(GlowCoroutine());
    return true;
  }
  // The grace period: every failure right after the second life is ignored.
  return m_OnExtraLife && Time::TimeSinceStart() - m_ExtraLifeTime < m_BonusManager->m_SecondLifeRecovery;
}

// Returns true only when the player really dies, so a caller can carry on after a forgiven
// failure. The body is swapped for the ragdoll before listeners hear of the phase change.
bool Player::Die() {
  if (AbsorbFailure()) return false;
  LeaveBody();
  m_FSMManager->ChangePhase(GamePhase::FAILURE);
  return true;
}

// The same death as Die, but the level is already won, so it ends in SUCCESS. The multiplier is
// only logged here.
bool Player::DieEndMiniGame(int _Multiplier) {
  Log::Info("Die with x" + std::to_string(_Multiplier));
  if (AbsorbFailure()) return false;
  LeaveBody();
  m_FSMManager->ChangePhase(GamePhase::SUCCESS);
  return true;
}

// Stops the routines first, so that no jump or move goes on posing a body that has been left. The
// hidden body stays in place, and its bones are copied to the ragdoll so that the fall starts from
// the current pose. If no ragdoll can be made, the death goes ahead without one.
void Player::LeaveBody() {
  StopAllRoutines();
  SetFootstepsVisible(false);
  for (Renderer* renderer : m_Renderers) renderer->SetEnabled(false);
  const Transform& body = GetTransform();
  if (GameObject* copy = PlaceRagdoll(body.Position(), body.Rotation()))
    if (auto* ragdoll = copy->GetComponent<PlayerRagdoll>())
      PlayerRagdoll::CopyBoneRecursive(ragdoll->m_ParentHips, m_ParentHips);
}

// Makes the ragdoll ahead of time, so that the death only has to place it and switch it on.
void Player::PrepareRagdoll() {
  if (!m_Ragdoll) return;
  World& world = GetGameObject().GetWorld();
  // Made under an inactive holder, so none of it wakes before the death;
  // then a root object of its own, as a copy made at the death would be.
  GameObject* holder = world.CreateGameObject("RagdollHolder");
  holder->SetActive(false);
  GameObject* copy = m_Ragdoll->Instantiate(world, &holder->GetTransform());
  if (copy) {
    // Switched off before it leaves the inactive holder; otherwise detaching would make it active
    // and wake it early.
    copy->SetActive(false);
    copy->GetTransform().SetParent(nullptr);
  }
  // Destroyed only after the copy has been detached, since a child would go with it.
  world.Destroy(holder);
  m_ReadyRagdoll = copy;
}

GameObject* Player::PlaceRagdoll(const Vector3& _Position, const Quaternion& _Rotation) {
  GameObject* ready = m_ReadyRagdoll.Get();
  // The reference is given up here, so OnDestroy does not destroy a ragdoll that is already in
  // use.
  m_ReadyRagdoll.Reset();
  // Falls back to a fresh copy when none was prepared or the prepared one is gone.
  if (!ready) return Instantiate(m_Ragdoll, _Position, _Rotation);
  ready->GetTransform().SetPosition(_Position);
  ready->GetTransform().SetRotation(_Rotation);
  // Its components wake now, at the body's place, as a new copy's would.
  ready->SetActive(true);
  return ready;
}

// Hands the body over to the win animation: the foot IKs would pin the feet and are switched off,
// and root motion lets the animation move the body. The clones are not sent this trigger.
void Player::OnFinalJumpEnded(Vector3 _FootPos, float _JumpHeight) {
  (void)_FootPos;
  (void)_JumpHeight;
  SetFootstepsVisible(false);
  for (LimbIK* ik : m_FootIKs) ik->SetEnabled(false);
  m_Animator->SetApplyRootMotion(true);
  SetAnimTrigger("Win", false);
  // The jump may have ended lower than its target because of the spread reduction, so the body is
  // set on the end position itself.
  GetTransform().SetPosition(m_EndPos);
  m_FSMManager->ChangePhase(GamePhase::SUCCESS);
}

}  // namespace straddle
