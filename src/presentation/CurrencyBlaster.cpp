#include "presentation/CurrencyBlaster.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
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
  if (m_FlipCountRange.y <= m_FlipCountRange.x)
    fields.Fail(fields.Where("m_FlipCountRange"), "the upper bound must be above the lower one");
  if (m_BlastRadiusRange.y < m_BlastRadiusRange.x)
    fields.Fail(fields.Where("m_BlastRadiusRange"), "the upper bound must not be below the lower one");
}

void CurrencyBlaster::Awake() { m_MainCamera = Camera::Main(); }

void CurrencyBlaster::OnDestroy() {
  if (GameObject* pool = m_PoolRoot.Get()) World::Current().Destroy(pool);
}

void CurrencyBlaster::Blast(int amount, std::function<void()> onEnd) {
  StartRoutine(BlastCoroutine(amount, std::move(onEnd)));
}

Routine CurrencyBlaster::BlastCoroutine(int amount, std::function<void()> onEnd) {
  std::vector<RuntimeCurrency> coins = CreateCoins(amount);

  // The burst: the clock is tested at the start of each frame, so the frame
  // after it reached 1 is the first one of the pause.
  float t = 0.0f;
  while (t < 1.0f) {
    t += Time::DeltaTime() / m_MovementDuration;
    PlaceBurst(coins, Mathf::Clamp01(m_MovementCurve.Evaluate(t)));
    co_await NextFrame{};
  }
  co_await WaitSeconds{m_PauseDuration};

  const Vector3 target = CornerTarget();
  for (RuntimeCurrency& coin : coins) {
    GameObject* instance = coin.m_Instance.Get();
    if (!instance) continue;
    coin.m_LocalFromPos = instance->GetTransform().LocalPosition();
    coin.m_LocalToPos = target;
    coin.m_LocalFromScale = instance->GetTransform().LocalScale();
    coin.m_LocalToScale = coin.m_LocalFromScale * c_CornerScale;
  }
  t = 0.0f;
  while (t < 1.0f) {
    t += Time::DeltaTime() / m_CornerMovementDuration;
    PlaceFlight(coins, Mathf::Clamp01(m_CornerMovementCurve.Evaluate(t)), Mathf::Clamp01(t));
    co_await NextFrame{};
  }

  onCoinsLanded.Invoke();
  ReturnCoins(coins);
  if (onEnd) onEnd();
}

std::vector<CurrencyBlaster::RuntimeCurrency> CurrencyBlaster::CreateCoins(int amount) {
  std::vector<RuntimeCurrency> coins;
  coins.reserve(amount > 0 ? static_cast<size_t>(amount) : 0);
  for (int i = 0; i < amount; ++i) {
    // A random direction in the screen plane.
    const float angle = Random::Range(0.0f, 360.0f);
    const Vector3 direction = Rot::AngleAxis(angle, Vec::Forward) * Vec::Right;
    GameObject* instance = TakeCoin();
    if (!instance) continue;
    RuntimeCurrency coin;
    coin.m_Instance = instance;
    coin.m_LocalFromPos = Vector3(0.0f);
    const float radius = Random::Range(m_BlastRadiusRange.x, m_BlastRadiusRange.y);
    coin.m_LocalToPos = direction / c_RadiusDivisor * radius;
    coin.m_LocalFromScale = instance->GetTransform().LocalScale();
    coin.m_LocalToScale = coin.m_LocalFromScale;
    coin.m_FromAngle = 0.0f;
    coin.m_ToAngle = 360.0f * static_cast<float>(Random::Range(m_FlipCountRange.x, m_FlipCountRange.y));
    instance->GetTransform().SetLocalPosition(coin.m_LocalFromPos);
    coins.push_back(std::move(coin));
  }
  return coins;
}

Vector3 CurrencyBlaster::CornerTarget() const {
  Camera* camera = m_MainCamera.Get();
  if (!camera) return GetTransform().LocalPosition();
  const Vector3 screen(c_CornerViewport * static_cast<float>(Screen::Width()),
                       c_CornerViewport * static_cast<float>(Screen::Height()), GetTransform().LocalPosition().z);
  const Vector3 world = camera->ScreenToWorldPoint(screen);
  return GetTransform().InverseTransformPoint(world);
}

void CurrencyBlaster::PlaceBurst(std::vector<RuntimeCurrency>& coins, float k) const {
  for (RuntimeCurrency& coin : coins) {
    GameObject* instance = coin.m_Instance.Get();
    if (!instance) continue;
    Transform& transform = instance->GetTransform();
    transform.SetLocalPosition(coin.m_LocalFromPos + (coin.m_LocalToPos - coin.m_LocalFromPos) * k);
    transform.SetLocalRotation(Rot::AngleAxis(coin.m_FromAngle + (coin.m_ToAngle - coin.m_FromAngle) * k, Vec::Up));
  }
}

void CurrencyBlaster::PlaceFlight(std::vector<RuntimeCurrency>& coins, float k, float t) const {
  for (RuntimeCurrency& coin : coins) {
    GameObject* instance = coin.m_Instance.Get();
    if (!instance) continue;
    Transform& transform = instance->GetTransform();
    transform.SetLocalPosition(coin.m_LocalFromPos + (coin.m_LocalToPos - coin.m_LocalFromPos) * k);
    // Straight in time: the curve shapes only the path.
    transform.SetLocalScale(coin.m_LocalFromScale + (coin.m_LocalToScale - coin.m_LocalFromScale) * t);
  }
}

GameObject* CurrencyBlaster::TakeCoin() {
  while (!m_Pool.empty()) {
    GameObject* coin = m_Pool.back().Get();
    m_Pool.pop_back();
    if (!coin) continue;
    Transform& transform = coin->GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalPosition(m_CoinPosition);
    transform.SetLocalRotation(m_CoinRotation);
    transform.SetLocalScale(m_CoinScale);
    return coin;
  }
  GameObject* coin = Instantiate(m_CurrencyPrefab, &GetTransform());
  if (!coin) return nullptr;
  const Transform& transform = coin->GetTransform();
  m_CoinPosition = transform.LocalPosition();
  m_CoinRotation = transform.LocalRotation();
  m_CoinScale = transform.LocalScale();
  return coin;
}

void CurrencyBlaster::ReturnCoins(std::vector<RuntimeCurrency>& coins) {
  GameObject* pool = m_PoolRoot.Get();
  if (!pool) {
    // Beside the blaster, so it lives as long as the blaster does across loads.
    pool = World::Current().CreateGameObject("CurrencyBlasterPool", GetTransform().Parent());
    pool->SetActive(false);
    m_PoolRoot = pool;
  }
  for (RuntimeCurrency& coin : coins) {
    GameObject* instance = coin.m_Instance.Get();
    if (!instance) continue;
    instance->GetTransform().SetParent(&pool->GetTransform(), false);
    m_Pool.push_back(instance);
  }
  coins.clear();
}

}  // namespace straddle
