/*
 * Animates coins as plain data and hands their poses to instanced renderers. Each Blast runs its
 * own coroutine, which appends a block of coins, spins it outward, pauses, flies it to the corner
 * and cuts it out again. All bursts share m_Coins and the renderers' pose lists, where one index
 * must mean the same coin throughout. Removing a block shifts the later ones, so a coroutine holds
 * on to a burst's id and looks up its range at each step.
 */
#include "presentation/CurrencyBlaster.h"

#include <algorithm>
#include <utility>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InstancedRenderer.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyBlaster);

void CurrencyBlaster::Describe(Fields& fields) {
  fields.Required("m_CurrencyPrefab", m_CurrencyPrefab);
  fields.Field("m_BlastRadiusRange", m_BlastRadiusRange);
  // The clocks divide by the durations; the flip count is drawn from [x, y).
  fields.Field("m_MovementDuration", m_MovementDuration).Positive();
  fields.Field("m_MovementCurve", m_MovementCurve);
  fields.Field("m_FlipCountRange", m_FlipCountRange);
  fields.Field("m_PauseDuration", m_PauseDuration).NotNegative();
  fields.Field("m_CornerMovementDuration", m_CornerMovementDuration).Positive();
  fields.Field("m_CornerMovementCurve", m_CornerMovementCurve);
  // The upper bound is never drawn, so 2 to 2 would leave nothing to draw from; the radius range
  // below may have equal bounds, as its default of 5 to 5 does.
  if (m_FlipCountRange.y <= m_FlipCountRange.x)
    fields.Fail(fields.Where("m_FlipCountRange"), "the upper bound must be above the lower one");
  if (m_BlastRadiusRange.y < m_BlastRadiusRange.x)
    fields.Fail(fields.Where("m_BlastRadiusRange"), "the upper bound must not be below the lower one");
}

void CurrencyBlaster::Awake() { m_MainCamera = Camera::Main(); }

void CurrencyBlaster::OnDestroy() {
  // The look root is the blaster's sibling, not its child, so it does not go with the blaster and
  // is destroyed here.
  if (GameObject* root = m_LookRoot.Get()) World::Current().Destroy(root);
}

void CurrencyBlaster::Blast(int amount, std::function<void()> onEnd) {
  StartRoutine(BlastCoroutine(amount, std::move(onEnd)));
}

Routine CurrencyBlaster::BlastCoroutine(int amount, std::function<void()> onEnd) {
  // With an amount of zero the clocks still run and onEnd is still called.
  const int burst = CreateCoins(amount);

  // The burst: the clock is tested at the start of each frame, so the frame
  // after it reached 1 is the first one of the pause.
  float t = 0.0f;
  while (t < 1.0f) {
    t += Time::DeltaTime() / m_MovementDuration;
    // The last step can take t past 1 and a curve can leave 0 to 1; clamping its value keeps the
    // coins between their two ends.
    PlaceBurst(burst, Mathf::Clamp01(m_MovementCurve.Evaluate(t)));
    co_await NextFrame{};
  }
  co_await WaitSeconds{m_PauseDuration};

  // The target is worked out once, after the pause, so a change of screen size during the flight
  // does not move it.
  StartFlight(burst, CornerTarget());
  t = 0.0f;
  while (t < 1.0f) {
    t += Time::DeltaTime() / m_CornerMovementDuration;
    // The time is clamped too, since it drives the size: at t = 1.1 the factor would be 1 - 0.99 *
    // 1.1 = -0.089, a coin turned inside out.
    PlaceFlight(burst, Mathf::Clamp01(m_CornerMovementCurve.Evaluate(t)), Mathf::Clamp01(t));
    co_await NextFrame{};
  }

  // Listeners still find this burst in Coins(), while onEnd runs with it already removed.
  onCoinsLanded.Invoke();
  EndBurst(burst);
  if (onEnd) onEnd();
}

int CurrencyBlaster::CreateCoins(int amount) {
  Burst burst{m_NextBurst++, m_Coins.size(), 0};
  for (int i = 0; i < amount; ++i) {
    // A random direction in the screen plane.
    const float angle = Random::Range(0.0f, 360.0f);
    const Vector3 direction = Rot::AngleAxis(angle, Vec::Forward) * Vec::Right;
    // The look is built before the first coin is stored, so the renderers' pose lists start level
    // with m_Coins.
    if (!BuildCoinLook()) continue;
    RuntimeCurrency coin;
    coin.m_LocalFromPos = Vector3(0.0f);
    const float radius = Random::Range(m_BlastRadiusRange.x, m_BlastRadiusRange.y);
    // A drawn radius of 5 over the divisor 5 puts the coin 1 local unit from the centre.
    coin.m_LocalToPos = direction / c_RadiusDivisor * radius;
    coin.m_LocalFromScale = m_CoinPose.scale;
    coin.m_LocalToScale = coin.m_LocalFromScale;
    coin.m_FromAngle = 0.0f;
    // Whole turns bring the coin back to the angle it started from: a range of 1 to 3 draws 1 or
    // 2, so 360 or 720 degrees.
    coin.m_ToAngle = 360.0f * static_cast<float>(Random::Range(m_FlipCountRange.x, m_FlipCountRange.y));
    coin.m_Local = {coin.m_LocalFromPos, m_CoinPose.rotation, m_CoinPose.scale};
    m_Coins.push_back(coin);
    for (const Ref<InstancedRenderer>& renderer : m_CoinRenderers)
      if (InstancedRenderer* r = renderer.Get()) r->Poses().push_back(coin.m_Local);
  }
  // Counted from the list and not taken from amount, because coins are skipped when the template
  // cannot be built.
  burst.count = m_Coins.size() - burst.first;
  m_Bursts.push_back(burst);
  return burst.id;
}

const CurrencyBlaster::Burst* CurrencyBlaster::FindBurst(int id) const {
  auto it = std::find_if(m_Bursts.begin(), m_Bursts.end(), [id](const Burst& b) { return b.id == id; });
  return it == m_Bursts.end() ? nullptr : &*it;
}

Vector3 CurrencyBlaster::CornerTarget() const {
  Camera* camera = m_MainCamera.Get();
  if (!camera) return GetTransform().LocalPosition();
  // On a 1920 by 1080 screen this is the pixel (1824, 1026), with the blaster's local z as the
  // depth.
  const Vector3 screen(c_CornerViewport * static_cast<float>(Screen::Width()),
                       c_CornerViewport * static_cast<float>(Screen::Height()), GetTransform().LocalPosition().z);
  const Vector3 world = camera->ScreenToWorldPoint(screen);
  return GetTransform().InverseTransformPoint(world);
}

void CurrencyBlaster::PlaceBurst(int id, float k) {
  const Burst* burst = FindBurst(id);
  if (!burst) return;
  for (size_t i = burst->first; i < burst->first + burst->count; ++i) {
    RuntimeCurrency& coin = m_Coins[i];
    coin.m_Local.position = coin.m_LocalFromPos + (coin.m_LocalToPos - coin.m_LocalFromPos) * k;
    // The angle is set outright from k, not added to frame by frame, so uneven frame times leave
    // no drift.
    coin.m_Local.rotation = Rot::AngleAxis(coin.m_FromAngle + (coin.m_ToAngle - coin.m_FromAngle) * k, Vec::Up);
  }
  ShowCoins(*burst);
}

void CurrencyBlaster::StartFlight(int id, const Vector3& target) {
  const Burst* burst = FindBurst(id);
  if (!burst) return;
  for (size_t i = burst->first; i < burst->first + burst->count; ++i) {
    RuntimeCurrency& coin = m_Coins[i];
    // The flight starts from where the coin now is, so it does not jump even if the burst's curve
    // ended short of 1.
    coin.m_LocalFromPos = coin.m_Local.position;
    coin.m_LocalToPos = target;
    coin.m_LocalFromScale = coin.m_Local.scale;
    coin.m_LocalToScale = coin.m_LocalFromScale * c_CornerScale;
  }
}

void CurrencyBlaster::PlaceFlight(int id, float k, float t) {
  const Burst* burst = FindBurst(id);
  if (!burst) return;
  for (size_t i = burst->first; i < burst->first + burst->count; ++i) {
    RuntimeCurrency& coin = m_Coins[i];
    coin.m_Local.position = coin.m_LocalFromPos + (coin.m_LocalToPos - coin.m_LocalFromPos) * k;
    // Straight in time: the curve shapes only the path.
    coin.m_Local.scale = coin.m_LocalFromScale + (coin.m_LocalToScale - coin.m_LocalFromScale) * t;
  }
  ShowCoins(*burst);
}

void CurrencyBlaster::ShowCoins(const Burst& burst) {
  for (const Ref<InstancedRenderer>& renderer : m_CoinRenderers) {
    InstancedRenderer* r = renderer.Get();
    // A renderer that is gone or holds too few poses is skipped, as the writes below go through a
    // bare pointer.
    if (!r || r->Poses().size() < burst.first + burst.count) continue;
    InstancedRenderer::Pose* poses = r->Poses().data();
    for (size_t i = burst.first; i < burst.first + burst.count; ++i) poses[i] = m_Coins[i].m_Local;
  }
}

void CurrencyBlaster::EndBurst(int id) {
  auto it = std::find_if(m_Bursts.begin(), m_Bursts.end(), [id](const Burst& b) { return b.id == id; });
  if (it == m_Bursts.end()) return;
  const auto first = static_cast<std::ptrdiff_t>(it->first);
  const auto last = first + static_cast<std::ptrdiff_t>(it->count);
  m_Coins.erase(m_Coins.begin() + first, m_Coins.begin() + last);
  for (const Ref<InstancedRenderer>& renderer : m_CoinRenderers) {
    InstancedRenderer* r = renderer.Get();
    if (!r) continue;
    std::vector<InstancedRenderer::Pose>& poses = r->Poses();
    // Both ends are cut to this list's own length, so a shorter list is not erased past its end.
    poses.erase(poses.begin() + std::min(first, static_cast<std::ptrdiff_t>(poses.size())),
                poses.begin() + std::min(last, static_cast<std::ptrdiff_t>(poses.size())));
  }
  // The count is saved first because the erase invalidates the iterator.
  const size_t count = it->count;
  it = m_Bursts.erase(it);
  // Blocks lie in the order of m_Bursts, so just the later ones move down: with 20, 30 and 10
  // coins starting at 0, 20 and 50, ending the first leaves starts of 0 and 30.
  for (; it != m_Bursts.end(); ++it) it->first -= count;
}

bool CurrencyBlaster::BuildCoinLook() {
  // The build is tried once; after a failure later bursts get no coins either.
  if (m_LookTried) return m_LookRoot.Get() != nullptr;
  m_LookTried = true;
  // Beside the blaster, so it lives as long as the blaster does across
  // loads; switched off, so the built coin neither draws nor wakes.
  GameObject* root = World::Current().CreateGameObject("CurrencyBlasterLook", GetTransform().Parent());
  root->SetActive(false);
  GameObject* coin = Instantiate(m_CurrencyPrefab, &root->GetTransform());
  if (!coin) {
    World::Current().Destroy(root);
    return false;
  }
  m_LookRoot = root;
  const Transform& origin = coin->GetTransform();
  m_CoinPose = {origin.LocalPosition(), origin.LocalRotation(), origin.LocalScale()};
  for (const Renderer* from : coin->GetComponentsInChildren<Renderer>(true)) {
    // What a coin would show: switched-off parts of the template stay off.
    bool shown = from->IsEnabled();
    std::vector<InstancedRenderer::Pose> offsets;
    // The climb stops below the coin's root, whose pose is already part of each coin's own; that
    // is why the root's active flag is tested separately afterwards.
    for (const Transform* t = &from->GetTransform(); shown && t != &origin; t = t->Parent()) {
      shown = t->GetGameObject().ActiveSelf();
      offsets.push_back({t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    }
    if (!shown || !coin->ActiveSelf()) continue;
    // Gathered from the renderer upward, the offsets are turned round to run from the outermost
    // parent inward: rim, body becomes body, rim.
    std::reverse(offsets.begin(), offsets.end());
    auto* to = GetGameObject().AddComponent<InstancedRenderer>();
    to->SetMesh(from->Mesh());
    for (int i = 0; i < from->MaterialCount(); ++i) to->SetSharedMaterial(i, from->GetSharedMaterial(i));
    to->SetVisible(from->IsVisible());
    to->SetOffsets(offsets);
    m_CoinRenderers.emplace_back(to);
  }
  return true;
}

}  // namespace straddle
