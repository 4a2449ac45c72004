/*
 * Plays back recorded poses on a second body. Snapshots enter m_States through SnapshotPlayer, and
 * LateUpdate takes one out a frame once WaitAndPlay has set m_IsPlaying. What was queued during
 * the wait is the lag, so the clone trails by a number of snapshots and not by a clock. SUCCESS or
 * FAILURE clears the flag and starts the exit routine, which ends by destroying the object;
 * OnDestroy then undoes the two registrations made in Awake.
 */
#include "player/PlayerClone.h"

#include "engine/Animator.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/LimbIK.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "framework/FSMManager.h"
#include "player/CloneManager.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(PlayerClone);

namespace {

// The engine's blend-factor numbers: source alpha, one minus source alpha.
constexpr int c_BlendSrcAlpha = 5;
constexpr int c_BlendOneMinusSrcAlpha = 10;
constexpr int c_TransparentQueue = 3000;
constexpr float c_ExitSpeed = 2.0f;   // the exit lasts half a second
constexpr float c_ExitHeight = 3.0f;  // above the player, where the clone flies to
constexpr float c_ExitScale = 0.01f;  // of its size, when it is removed

}  // namespace

// --- Lifecycle ---------------------------------------------------------------

void PlayerClone::Describe(Fields& f) {
  f.Required("m_Animator", m_Animator).Names();
  f.Required("m_Renderers", m_Renderers).EachNames();
  f.Required("m_LeftHandIK", m_LeftHandIK).Names();
  f.Required("m_RightHandIK", m_RightHandIK).Names();
  f.Required("m_LeftHandTarget", m_LeftHandTarget).Names();
  f.Required("m_RightHandTarget", m_RightHandTarget).Names();
  f.Required("m_LeftHandPole", m_LeftHandPole).Names();
  f.Required("m_RightHandPole", m_RightHandPole).Names();
  f.Required("m_LeftFootTarget", m_LeftFootTarget).Names();
  f.Required("m_RightFootTarget", m_RightFootTarget).Names();
  f.Required("m_LeftFootPole", m_LeftFootPole).Names();
  f.Required("m_RightFootPole", m_RightFootPole).Names();
}

void PlayerClone::Awake() {
  // The hand solvers stay off until a replayed state turns them on, as nothing here places the
  // hand targets before that.
  m_LeftHandIK->SetEnabled(false);
  m_RightHandIK->SetEnabled(false);
  m_States.Clear();
  m_CloneManager = CloneManager::Instance();
  if (m_CloneManager) m_CloneManager->RegisterClone(this);
  // The handler captures this, so OnDestroy must remove it under the same key; otherwise a later
  // phase change would call into a destroyed clone.
  FSMManager::onGamePhaseChanged.Add(this,
                                     [this](GamePhase old, GamePhase newValue) { OnGamePhaseChanged(old, newValue); });
}

void PlayerClone::OnDestroy() {
  if (m_CloneManager) m_CloneManager->UnregisterClone(this);
  FSMManager::onGamePhaseChanged.Remove(this);
}

void PlayerClone::OnGamePhaseChanged(GamePhase oldPhase, GamePhase newPhase) {
  (void)oldPhase;
  if (newPhase != GamePhase::SUCCESS && newPhase != GamePhase::FAILURE) return;
  m_IsPlaying = false;  // the replay stops where it is
  StartRoutine(DescaleAndDestroy());
}

// --- Set-up and start --------------------------------------------------------

void PlayerClone::Init(float delay, float alpha) {
  // WaitAndPlay reads the stored delay when it starts, so Init has to come before Play.
  m_Delay = delay;
  for (Renderer* renderer : m_Renderers)
    for (int i = 0; i < renderer->MaterialCount(); ++i) ToFadeMode(renderer->GetMaterial(i), alpha);
}

// The renderer blends every queue from 2500 up, with depth writes off; the
// blend and depth properties are kept for materials that read them.
Material* PlayerClone::ToFadeMode(Material* material, float alpha) {
  // Just the alpha is replaced: (1, 0.5, 0, 1) with an alpha of 0.4 becomes (1, 0.5, 0, 0.4).
  Color color = material->GetColor("_Color");
  color.a = alpha;
  material->SetColor("_Color", color);
  // With these two factors an alpha of 0.4 shows 40% of the clone over 60% of what is behind it.
  material->SetInt("_SrcBlend", c_BlendSrcAlpha);
  material->SetInt("_DstBlend", c_BlendOneMinusSrcAlpha);
  material->SetInt("_ZWrite", 0);
  // Of the three alpha keywords one may stay on, so the other two are switched off whatever the
  // material came with.
  material->DisableKeyword("_ALPHATEST_ON");
  material->EnableKeyword("_ALPHABLEND_ON");
  material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
  material->SetRenderQueue(c_TransparentQueue);
  return material;
}

void PlayerClone::Play() { StartRoutine(WaitAndPlay()); }

Routine PlayerClone::WaitAndPlay() {
  // Snapshots taken during this wait pile up in the queue. A delay of 0.5 seconds at 60 snapshots
  // a second leaves about 30, and the gap then holds as long as one goes in for each one taken
  // out.
  co_await WaitSeconds{m_Delay};
  m_IsPlaying = true;
}

// --- Recording and replay ----------------------------------------------------

void PlayerClone::SnapshotPlayer(bool hasAnimTrigger, const std::string& animTrigger) {
  // The instance is dereferenced untested, so a snapshot may be taken only while a player exists.
  const Player& player = *Player::Instance();
  PlayerState state;
  state.m_Position = player.GetTransform().Position();
  state.m_Rotation = player.GetTransform().Rotation();
  state.m_FootTargetPos = player.m_RightFootTr->Position();
  state.m_FootPolePos = player.m_RightFootPoleTr->Position();
  state.m_HasHandIK = player.m_RightHandIK->IsEnabled();
  // The hand points are stored even with the solver off; Replay then ignores them.
  state.m_HandTargetPos = player.m_RightHandTr->Position();
  state.m_HandPolePos = player.m_RightHandPoleTr->Position();
  state.m_HasAnimTrigger = hasAnimTrigger;
  if (hasAnimTrigger) state.m_AnimTrigger = animTrigger;
  m_States.Enqueue(state);
}

void PlayerClone::LateUpdate() {
  // An empty queue leaves the clone in its last pose.
  if (!m_IsPlaying || m_States.IsEmpty()) return;
  // Front gives a reference into the queue's own slot, so the state is used up before Dequeue
  // frees that slot for a later snapshot.
  Replay(m_States.Front());
  m_States.Dequeue();
}

void PlayerClone::Replay(const PlayerState& state) {
  // The body moves first. The limb points are world positions, and a target parented under the
  // body would be dragged off its point if the body moved after it.
  GetTransform().SetPositionAndRotation(state.m_Position, state.m_Rotation);
  PlaceFeet(state);
  SetHandIKEnabled(state.m_HasHandIK);
  // Without hand IK the hand targets stay where the last grab left them.
  if (state.m_HasHandIK) PlaceHands(state);
  if (state.m_HasAnimTrigger) m_Animator->SetTrigger(state.m_AnimTrigger);
}

void PlayerClone::PlaceFeet(const PlayerState& state) {
  m_RightFootTarget->SetPosition(state.m_FootTargetPos);
  m_LeftFootTarget->SetPosition(Mirrored(state.m_FootTargetPos));
  m_RightFootPole->SetPosition(state.m_FootPolePos);
  m_LeftFootPole->SetPosition(Mirrored(state.m_FootPolePos));
}

void PlayerClone::PlaceHands(const PlayerState& state) {
  m_RightHandTarget->SetPosition(state.m_HandTargetPos);
  m_LeftHandTarget->SetPosition(Mirrored(state.m_HandTargetPos));
  m_RightHandPole->SetPosition(state.m_HandPolePos);
  m_LeftHandPole->SetPosition(Mirrored(state.m_HandPolePos));
}

void PlayerClone::SetHandIKEnabled(bool enabled) {
  m_LeftHandIK->SetEnabled(enabled);
  m_RightHandIK->SetEnabled(enabled);
}

// The mirror plane is the world's x = 0, not the body's middle: a right foot at (0.8, 0.1, 12)
// gives a left foot at (-0.8, 0.1, 12) wherever the body stands.
Vector3 PlayerClone::Mirrored(const Vector3& point) { return {-point.x, point.y, point.z}; }

// --- The exit ----------------------------------------------------------------

// The target point is fixed now, even if the player's body moves on.
Routine PlayerClone::DescaleAndDestroy() {
  Transform& transform = GetTransform();
  const Vector3 fromPos = transform.Position();
  const Player* player = Player::Instance();
  // With no player the height is taken off here and added back below, so the target is the clone's
  // own position and it shrinks on the spot.
  const Vector3 playerPos = player ? player->GetTransform().Position() : fromPos - Vec::Up * c_ExitHeight;
  const Vector3 toPos = playerPos + Vec::Up * c_ExitHeight;
  const Vector3 localScale = transform.LocalScale();
  float time = 0.0f;
  do {
    // Progress is in shares of the whole exit: a frame of 0.1 seconds adds 0.2.
    time += c_ExitSpeed * Time::DeltaTime();
    transform.SetPosition(Vec::Lerp(fromPos, toPos, time));
    // Scaling from the size at the start keeps the proportions of a clone that is not at unit
    // scale.
    transform.SetLocalScale(localScale * Mathf::Lerp(1.0f, c_ExitScale, time));
    // The wait comes before the loop's test, so the last step is held for a frame before the
    // object is destroyed.
    co_await NextFrame{};
  } while (time < 1.0f);
  World::Current().Destroy(&GetGameObject());
}

}  // namespace straddle
