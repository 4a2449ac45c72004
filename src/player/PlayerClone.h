#pragma once
// PlayerClone: a translucent copy of the player's body that repeats its every
// move a moment later. It decides nothing: it replays, one per frame, the
// snapshots the player takes of itself (body, right foot and knee, right hand
// and elbow, animation triggers), mirroring the right limbs onto the left.
// When the level ends it flies up to the player, shrinks and is removed.
//
//   Init              delay and opacity, once, right after the player creates it
//   Play              starts WaitAndPlay: replay begins once the delay has passed
//   SnapshotPlayer    records the player's pose of this frame
//   LateUpdate        applies the oldest recorded pose
//   ToFadeMode        switches one material to alpha-blended drawing
//   DescaleAndDestroy the exit, on SUCCESS or FAILURE
//
// Its template is a player body without the player's logic: renderers,
// animation controller, limb solvers, targets and poles, and no feet that
// collect pickups.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "framework/GamePhase.h"
#include "framework/Straddle.h"
#include "player/PlayerState.h"

namespace engine {
class Animator;
class LimbIK;
class Material;
class Renderer;
class Transform;
}  // namespace engine

namespace straddle {

class CloneManager;

class PlayerClone : public Component {
public:
  // --- Authored: parts of the clone's own body ---
  Animator* m_Animator = nullptr;
  std::vector<Renderer*> m_Renderers;
  LimbIK* m_LeftHandIK = nullptr;  // disabled at creation
  LimbIK* m_RightHandIK = nullptr;
  Transform* m_LeftHandTarget = nullptr;
  Transform* m_RightHandTarget = nullptr;
  Transform* m_LeftHandPole = nullptr;
  Transform* m_RightHandPole = nullptr;
  Transform* m_LeftFootTarget = nullptr;
  Transform* m_RightFootTarget = nullptr;
  Transform* m_LeftFootPole = nullptr;
  Transform* m_RightFootPole = nullptr;

  // --- Run-time state ---
  float m_Delay = 0.0f;  // seconds between GAME and the start of the replay
  bool m_IsPlaying = false;
  PlayerStateQueue m_States;
  CloneManager* m_CloneManager = nullptr;

  // --- Lifecycle ---
  void Describe(Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

  void Init(float delay, float alpha);
  void Play();
  Routine WaitAndPlay();
  void SnapshotPlayer(bool hasAnimTrigger, const std::string& animTrigger);

  static Material* ToFadeMode(Material* material, float alpha);
  Routine DescaleAndDestroy();

private:
  void OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase);
  void Replay(const PlayerState& state);
  void PlaceFeet(const PlayerState& state);
  void PlaceHands(const PlayerState& state);
  void SetHandIKEnabled(bool enabled);
  // The left limb's twin of a right limb's point: reflected about x = 0.
  static Vector3 Mirrored(const Vector3& point);
};

}  // namespace straddle
