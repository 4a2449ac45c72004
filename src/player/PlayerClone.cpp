/*
 * Records the player's poses into a queue and plays them back on a second body, oldest first.
 * SnapshotPlayer fills m_States whether or not the replay has begun, and LateUpdate takes out one
 * state a frame once WaitAndPlay has set m_IsPlaying. A state is applied by placing the body, then
 * the limb targets and poles, with the left side derived from the right. SUCCESS or FAILURE clears
 * m_IsPlaying and hands the transform to DescaleAndDestroy, which ends by destroying the object.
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
constexpr float c_ExitSpeed = 2.0f;     // the exit lasts half a second
constexpr float c_ExitHeight = 3.0f;    // above the player, where the clone flies to
constexpr float c_ExitScale = 0.01f;    // of its size, when it is removed

// Reads a mandatory reference and also reports one that came out null, because Awake and Replay
// use these fields without testing them.
template <class T>
void RequirePresent(Fields& _Fields, const char* _Name, T& _Value) {
  _Fields.Required(_Name, _Value);
  if (!_Value) _Fields.Fail(_Fields.Where(_Name), "must name an object");
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------

void PlayerClone::Describe(Fields& _F) {
  RequirePresent(_F, "m_Animator", m_Animator);
  _F.Required("m_Renderers", m_Renderers);
  // The failure names the entry by its index, so a null third renderer is reported with the suffix
  // [2].
  for (size_t i = 0; i < m_Renderers.size(); ++i)
    if (!m_Renderers[i]) _F.Fail(_F.Where("m_Renderers") + "[" + std::to_string(i) + "]", "must name an object");
  RequirePresent(_F, "m_LeftHandIK", m_LeftHandIK);
  RequirePresent(_F, "m_RightHandIK", m_RightHandIK);
  RequirePresent(_F, "m_LeftHandTarget", m_LeftHandTarget);
  RequirePresent(_F, "m_RightHandTarget", m_RightHandTarget);
  RequirePresent(_F, "m_LeftHandPole", m_LeftHandPole);
  RequirePresent(_F, "m_RightHandPole", m_RightHandPole);
  RequirePresent(_F, "m_LeftFootTarget", m_LeftFootTarget);
  RequirePresent(_F, "m_RightFootTarget", m_RightFootTarget);
  RequirePresent(_F, "m_LeftFootPole", m_LeftFootPole);
  RequirePresent(_F, "m_RightFootPole", m_RightFootPole);
}

// The hand solvers start off and stay so until a replayed state turns them on. The manager is
// looked up once and kept, since OnDestroy needs it to unregister; it may be null.
void PlayerClone::Awake() {
  m_LeftHandIK->SetEnabled(false);
  m_RightHandIK->SetEnabled(false);
  m_States.Clear();
  m_CloneManager = CloneManager::Instance();
  if (m_CloneManager) m_CloneManager->RegisterClone(this);
  // The subscription is keyed by this, which is how OnDestroy finds it again. The lambda holds a
  // raw pointer, so it must not outlive the clone.
  FSMManager::onGamePhaseChanged.Add(this, [this](GamePhase _Old, GamePhase _New) { OnGamePhaseChanged(_Old, _New); });
}

void PlayerClone::OnDestroy() {
  if (m_CloneManager) m_CloneManager->UnregisterClone(this);
  FSMManager::onGamePhaseChanged.Remove(this);
}

void PlayerClone::OnGamePhaseChanged(GamePhase _OldPhase, GamePhase _NewPhase) {
  (void)_OldPhase;
  if (_NewPhase != GamePhase::SUCCESS && _NewPhase != GamePhase::FAILURE) return;
  // Cleared before the exit starts, since LateUpdate would otherwise keep overwriting the position
  // that DescaleAndDestroy animates.
  m_IsPlaying = false;  // the replay stops where it is
  StartRoutine(DescaleAndDestroy());
}

// --- Set-up and start --------------------------------------------------------

void PlayerClone::Init(float _Delay, float _Alpha) {
  m_Delay = _Delay;
  for (Renderer* renderer : m_Renderers)
    for (int i = 0; i < renderer->MaterialCount(); ++i) ToFadeMode(renderer->GetMaterial(i), _Alpha);
}

// The renderer blends every queue from 2500 up, with depth writes off; the
// blend and depth properties are kept for materials that read them.
Material* PlayerClone::ToFadeMode(Material* _Material, float _Alpha) {
  Color color = _Material->GetColor("_Color");
  // Only the alpha changes; the material keeps its own tint.
  color.a = _Alpha;
  _Material->SetColor("_Color", color);
  _Material->SetInt("_SrcBlend", c_BlendSrcAlpha);
  _Material->SetInt("_DstBlend", c_BlendOneMinusSrcAlpha);
  _Material->SetInt("_ZWrite", 0);
  _Material->DisableKeyword("_ALPHATEST_ON");
  _Material->EnableKeyword("_ALPHABLEND_ON");
  _Material->DisableKeyword("_ALPHAPREMULTIPLY_ON");
  _Material->SetRenderQueue(c_TransparentQueue);
  return _Material;
}

void PlayerClone::Play() { StartRoutine(WaitAndPlay()); }

Routine PlayerClone::WaitAndPlay() {
  co_await WaitSeconds{m_Delay};
  m_IsPlaying = true;
}

// --- Recording and replay ----------------------------------------------------

void PlayerClone::SnapshotPlayer(bool _HasAnimTrigger, const std::string& _AnimTrigger) {
  // A Player must exist whenever this is called.
  const Player& player = *Player::Instance();
  PlayerState state;
  state.m_Position = player.GetTransform().Position();
  state.m_Rotation = player.GetTransform().Rotation();
  state.m_FootTargetPos = player.m_RightFootTr->Position();
  state.m_FootPolePos = player.m_RightFootPoleTr->Position();
  state.m_HasHandIK = player.m_RightHandIK->IsEnabled();
  state.m_HandTargetPos = player.m_RightHandTr->Position();
  state.m_HandPolePos = player.m_RightHandPoleTr->Position();
  state.m_HasAnimTrigger = _HasAnimTrigger;
  if (_HasAnimTrigger) state.m_AnimTrigger = _AnimTrigger;
  // Recording ignores m_IsPlaying, so states pile up during the delay. With one call a frame at 60
  // frames per second, a delay of 0.5 seconds leaves about 30 queued, and the replay then keeps
  // that lag.
  m_States.Enqueue(state);
}

void PlayerClone::LateUpdate() {
  // The emptiness test upholds the precondition of Front; with nothing queued the clone holds its
  // last pose.
  if (!m_IsPlaying || m_States.IsEmpty()) return;
  Replay(m_States.Front());
  // Removed after the replay, because Front returned a reference into the slot that this frees for
  // reuse.
  m_States.Dequeue();
}

void PlayerClone::Replay(const PlayerState& _State) {
  // The body goes first: targets parented under it would be dragged off their recorded points if
  // it moved after them.
  GetTransform().SetPositionAndRotation(_State.m_Position, _State.m_Rotation);
  PlaceFeet(_State);
  SetHandIKEnabled(_State.m_HasHandIK);
  // Without hand IK the hand targets stay where the last grab left them.
  if (_State.m_HasHandIK) PlaceHands(_State);
  if (_State.m_HasAnimTrigger) m_Animator->SetTrigger(_State.m_AnimTrigger);
}

void PlayerClone::PlaceFeet(const PlayerState& _State) {
  m_RightFootTarget->SetPosition(_State.m_FootTargetPos);
  m_LeftFootTarget->SetPosition(Mirrored(_State.m_FootTargetPos));
  m_RightFootPole->SetPosition(_State.m_FootPolePos);
  m_LeftFootPole->SetPosition(Mirrored(_State.m_FootPolePos));
}

void PlayerClone::PlaceHands(const PlayerState& _State) {
  m_RightHandTarget->SetPosition(_State.m_HandTargetPos);
  m_LeftHandTarget->SetPosition(Mirrored(_State.m_HandTargetPos));
  m_RightHandPole->SetPosition(_State.m_HandPolePos);
  m_LeftHandPole->SetPosition(Mirrored(_State.m_HandPolePos));
}

void PlayerClone::SetHandIKEnabled(bool _Enabled) {
  m_LeftHandIK->SetEnabled(_Enabled);
  m_RightHandIK->SetEnabled(_Enabled);
}

// For example (0.4, 1, 12) becomes (-0.4, 1, 12); height and progress along z are shared by both
// sides.
Vector3 PlayerClone::Mirrored(const Vector3& _Point) { return {-_Point.x, _Point.y, _Point.z}; }

// --- The exit ----------------------------------------------------------------

// The target point is fixed now, even if the player's body moves on.
Routine PlayerClone::DescaleAndDestroy() {
  Transform& transform = GetTransform();
  const Vector3 fromPos = transform.Position();
  const Player* player = Player::Instance();
  // Without a player this point lies c_ExitHeight below the clone, so toPos works out as fromPos
  // and the clone shrinks on the spot.
  const Vector3 playerPos = player ? player->GetTransform().Position() : fromPos - Vec::Up * c_ExitHeight;
  const Vector3 toPos = playerPos + Vec::Up * c_ExitHeight;
  // The starting size is kept so that each step scales from it rather than compounding on the
  // previous step.
  const Vector3 localScale = transform.LocalScale();
  float time = 0.0f;
  do {
    // time is a fraction of the exit, not seconds: frames of 0.125 seconds add 0.25 each, so four
    // of them complete it.
    time += c_ExitSpeed * Time::DeltaTime();
    transform.SetPosition(Vec::Lerp(fromPos, toPos, time));
    transform.SetLocalScale(localScale * Mathf::Lerp(1.0f, c_ExitScale, time));
    // Yielding after the pose is written leaves the last, smallest pose in place until the next
    // frame, when the object is destroyed.
    co_await NextFrame{};
  } while (time < 1.0f);
  World::Current().Destroy(&GetGameObject());
}

}  // namespace straddle
