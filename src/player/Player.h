#pragma once
// Player: the avatar. Two legs whose feet are placed by limb IK, so the code
// decides exactly where each foot stands; the run is automatic and the only
// thing the finger controls is the foot spread (a horizontal swipe).
//
//   GoToNextElement            leaves the current element and plays the next one,
//                              or jumps to the level's end when none is left
//   JumpAuto                   the automatic jump: speed and height depend on
//                              the distance along z
//   MoveAuto / MoveAccel /     straight moves: constant speed, accelerating, and
//   MoveEndMiniGame            the end-of-level ride
//   JumpHandGrab /             the hand grab: jump up to a path, hang from it,
//   MoveHandGrab /             turn back to face forward
//   FinishHandGrab
//   Die / DieEndMiniGame       failure, the second life and its grace period
//   OnMove                     the swipe: widens or narrows the stance
//
// Every movement is one routine on the player; it reports back through
// completion callbacks called from inside the routine's step, and the caller
// usually starts the next movement from there. Only one movement runs at a
// time (the elements start them one after the other).
//
// The body's pivot is on the ground between the feet. Foot targets and knee
// poles are children of the body, placed in its local space; each foot stands
// m_FootOffset * m_ScaleFactor local units left or right of the centre, which
// is 4 * m_FootOffset world units whatever the body's scale.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Path.h"
#include "engine/Routine.h"
#include "framework/GamePhase.h"
#include "framework/SingletonMB.h"
#include "input/ISwipeController.h"
#include "presentation/IPlayerBody.h"

namespace engine {
class Animator;
class GameObject;
class LimbIK;
class Renderer;
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class BonusManager;
class CloneManager;
class ExtraLife;
class FSMManager;
class Footstep;
class IElementQueue;
class MainCamera;
class PlayableElement;
class PlayerClone;
class SoundManager;
class VibrationManager;

// Jump callbacks: the world position of the right foot target and the jump
// height in world units. OnJump runs on every step of a jump, OnJumpEnded once
// at the landing. An empty function is skipped.
using OnJump = std::function<void(Vector3 footPos, float jumpHeight)>;
using OnJumpEnded = std::function<void(Vector3 footPos, float jumpHeight)>;
// Move callbacks: the right foot target's world position (a hand-grab ride
// reports the point of the path the hands hang from instead).
using MoveCallback = std::function<void(Vector3 pos)>;

class Player : public SingletonMB<Player>, public ISwipeController, public IPlayerBody {
public:
  // The body scale the foot offsets are authored for.
  static constexpr float c_RefScaleFactor = 4.0f;

  // --- Authored: arms ---
  LimbIK* m_LeftHandIK = nullptr;
  LimbIK* m_RightHandIK = nullptr;
  Transform* m_LeftHandTr = nullptr;  // IK targets
  Transform* m_RightHandTr = nullptr;
  Transform* m_LeftHandPoleTr = nullptr;  // elbow hints
  Transform* m_RightHandPoleTr = nullptr;
  AnimationCurve m_HandGrabJumpCurve;

  // --- Authored: body and legs ---
  Animator* m_Animator = nullptr;
  Transform* m_LeftFootTr = nullptr;  // IK targets; local z is never written
  Transform* m_RightFootTr = nullptr;
  Transform* m_LeftFootPoleTr = nullptr;  // knee hints
  Transform* m_RightFootPoleTr = nullptr;
  Footstep* m_LeftFootStep = nullptr;
  Footstep* m_RightFootStep = nullptr;
  std::shared_ptr<const Template> m_Ragdoll;  // a PlayerRagdoll template
  Transform* m_ParentHips = nullptr;          // root bone, copied onto the ragdoll
  std::vector<Renderer*> m_Renderers;
  std::vector<LimbIK*> m_FootIKs;

  // --- Authored: bonuses ---
  int m_CloneCount = 0;
  std::shared_ptr<const Template> m_ClonePrefab;  // a PlayerClone template
  GameObject* m_LeftBigShoe = nullptr;            // may be absent
  GameObject* m_RightBigShoe = nullptr;

  // --- Authored: movement ---
  float m_MoveSpeed = 0.0f;               // straight moves, units per second
  Vector2 m_JumpSpeedRange{0.0f};         // z per second, shortest (x) and longest (y) jumps
  Vector2 m_JumpSpeedDistanceRef{0.0f};   // distances mapped to the speed range's ends
  Vector2 m_JumpHeightDistanceRef{0.0f};  // distances mapped to the height range's ends
  Vector2 m_JumpHeightRange{0.0f};        // apex height above the straight line
  float m_JumpHeightReduction = 0.0f;     // how far the body sinks at the widest spread
  float m_JumpMaxFootXAngle = 0.0f;       // foot pitch at the apex, degrees
  float m_JumpFootsHeight = 0.0f;         // feet drawn up at the apex, local units
  AnimationCurve m_JumpCurve;             // rising half of a jump, over progress 0..1
  float m_StartFootOffset = 0.0f;
  Vector2 m_FootOffsetRange{0.0f};  // narrowest (x) and widest (y) spread
  float m_MaxFootZAngle = 0.0f;     // foot roll at the widest spread, degrees

  // --- The stance and the run, as steering and read-outs see them ---
  // The foot spread: each foot stands FootOffset() * 4 world units from the
  // body's centre line, within m_FootOffsetRange.
  float FootOffset() const { return m_FootOffset; }
  // Whether a swipe changes the spread now; the straight moves may take it away.
  bool IsInputting() const { return m_IsInputting; }
  // From GAME until SUCCESS or FAILURE.
  bool IsPlaying() const { return m_IsPlaying; }
  // The element being played; null before the first and once the queue is used up.
  PlayableElement* CurrentElement() const { return m_CurrentElement.Get(); }

  // --- Lifecycle ---
  void Describe(Fields& fields) override;
  Component& Body() override { return *this; }
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // --- The element queue ---
  void GoToNextElement();
  void PassTutoElement();
  void FailTutoElement();

  // --- The automatic jump ---
  void JumpAuto(Vector3 targetPos, OnJump onJump, OnJumpEnded onJumpEnded, bool hasRotation = false,
                float rotation = 0.0f);
  Routine JumpAutoCoroutine(Vector3 targetPos, OnJump onJump, OnJumpEnded onJumpEnded, bool hasRotation,
                            float rotation);

  // --- Straight moves ---
  void MoveAuto(Vector3 fromPos, Vector3 toPos, bool enableInput, float speedFactor, MoveCallback onMove,
                MoveCallback onMoveEnded);
  void MoveAccel(Vector3 fromPos, Vector3 toPos, bool enableInput, float accelFactor, MoveCallback onMove,
                 MoveCallback onMoveEnded);
  void MoveEndMiniGame(Vector3 fromPos, Vector3 toPos, bool enableInput, float accelFactor, MoveCallback onMove,
                       MoveCallback onMoveEnded);
  Routine MoveAutoCoroutine(Vector3 fromPos, Vector3 toPos, float speedFactor, MoveCallback onMove,
                            MoveCallback onMoveEnded);
  Routine MoveAccelCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, MoveCallback onMove,
                             MoveCallback onMoveEnded);
  Routine MoveEndMiniGameCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, MoveCallback onMove,
                                   MoveCallback onMoveEnded);

  // --- Hand grab (the path is copied into the routine) ---
  void JumpHandGrab(const Path& path, float jumpSpeed, float handOffset, OnJumpEnded onJumpEnded);
  void MoveHandGrab(const Path& path, bool enableInput, MoveCallback onMove, MoveCallback onMoveEnded);
  void FinishHandGrab();
  Routine JumpHandGrabCoroutine(Path path, float jumpSpeed, float handOffset, OnJumpEnded onJumpEnded);
  Routine MoveHandGrabCoroutine(Path path, MoveCallback onMove, MoveCallback onMoveEnded);
  Routine FinishHandGrabCoroutine();

  // --- Failure and the end ---
  // True when the player died; false when the second life or its grace
  // period absorbed the failure, and the caller carries on.
  bool Die();
  // The end ride's fall: same result, but the level is won.
  bool DieEndMiniGame(int multiplier);
  void OnFinalJumpEnded(Vector3 footPos, float jumpHeight);
  Routine GlowCoroutine();

  // --- Feet ---
  // Tolerance added to a tile's half width in landing tests.
  float GetFootSize() const;
  Vector3 GetLeftFootPos() const;
  Vector3 GetRightFootPos() const;

  // --- Swipe receiver ---
  void OnStartMove(float pos) override;
  void OnMove(float offset) override;
  void OnEndMove(float pos) override;

  // --- Renderer colours, over the renderer's own material copies ---
  // The arrays are sized by the caller to the renderer's material count.
  static void GetRendererColors(Renderer& renderer, std::vector<Color>& albedos, std::vector<Color>& emissions);
  static void SetRendererEmission(Renderer& renderer, const std::vector<Color>& albedos,
                                  const std::vector<Color>& emissions, Color toColor, float percent);

private:
  // Tests set up the run-time state directly (tests/support/PlayerTestAccess.h).
  friend struct PlayerTestAccess;

  // --- Run-time state ---
  bool m_IsPlaying = false;    // from GAME until SUCCESS or FAILURE
  bool m_IsInputting = false;  // whether a swipe changes the foot spread
  MainCamera* m_MainCamera = nullptr;
  FSMManager* m_FSMManager = nullptr;
  IElementQueue* m_ElementQueue = nullptr;  // the level's
  BonusManager* m_BonusManager = nullptr;
  CloneManager* m_CloneManager = nullptr;
  SoundManager* m_SoundManager = nullptr;
  VibrationManager* m_VibrationManager = nullptr;
  Ref<PlayableElement> m_CurrentElement;
  float m_BaseFootY = 0.0f;
  float m_BasePoleY = 0.0f;
  float m_FootOffset = 0.0f;
  float m_LocalScaleFactor = 1.0f;
  float m_ScaleFactor = c_RefScaleFactor;
  float m_CurrentLevelY = 0.0f;  // ground under the body, from the last ray that hit
  Vector3 m_EndPos{0.0f};
  bool m_HasExtraLife = false;
  Ref<ExtraLife> m_ExtraLife;
  bool m_OnExtraLife = false;    // the second life has been used
  float m_ExtraLifeTime = 0.0f;  // game time at which it was used
  bool m_HasClone = false;
  std::vector<Ref<PlayerClone>> m_Clones;  // owned; a clone removes itself after the level
  std::string m_LastAnimTrigger;           // since the previous after-frame update; empty: none
  bool m_HasBigShoes = false;
  // The death's ragdoll, made with the player (its assets read then) and
  // kept inactive until the body is left; null once used.
  Ref<GameObject> m_ReadyRagdoll;

  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  void StartFinalJump();

  // Awake's bonus set-up.
  void SetUpExtraLife();
  void SetUpGoldenCharacter();
  void SetUpBigShoes();
  void SetUpClones();
  void StartClones();
  void SnapshotForClones();
  void DestroyClones();

  // The stance: 0 at the narrowest spread, 1 at the widest (not clamped).
  float SpreadFraction() const;
  void SetAnimTrigger(const std::string& trigger, bool forClones);
  void SetFootstepsVisible(bool visible);
  void EndStraightMove(Vector3 toPos, const MoveCallback& onMoveEnded);
  // The accelerating moves; liftFeet raises the feet over the first quarter.
  Routine AccelCoroutine(Vector3 fromPos, Vector3 toPos, float accelFactor, bool liftFeet, MoveCallback onMove,
                         MoveCallback onMoveEnded);
  // Where the body hangs from a path, and facing which way.
  static Vector3 HangingPosition(const Vector3& grabPoint, const Vector3& normal);
  static Quaternion HangingRotation(const Vector3& normal);
  // Spends the second life, or ignores the failure in its grace period.
  bool AbsorbFailure();
  void LeaveBody();  // death: markers and body hidden, a ragdoll left in its pose
  void PrepareRagdoll();
  // The ready ragdoll switched on at the body's place, or a new copy when it is gone.
  GameObject* PlaceRagdoll(const Vector3& position, const Quaternion& rotation);
  void UpdateGroundHeight();
  void PlaceFootsteps();

  void UpdateJumpAutoPos(Vector3 from, Vector3 to, float jumpHeight, float heightPercent, float percent);
  void UpdateJumpAutoRot(float fromRot, float toRot, float percent);
  void UpdateJumpAutoFeet(float percent);
  void UpdateJumpAutoPoles(float percent, float jumpHeight);
  void UpdateMoveFeet(float yOffset);
};

}  // namespace straddle
