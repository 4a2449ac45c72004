#pragma once
// CurrencyBlaster: the currency burst. Coins burst out in front of the
// camera spinning, pause, then fly into the top-right corner, where the
// currency counter is, shrinking to a hundredth of their size; when they
// arrive onCoinsLanded is raised (the counter bumps), the coins are destroyed
// and the end step runs.
// It sits on a child of the camera, so its local space moves with the view.
// Coins are kept for the next burst instead of destroyed: they wait, switched
// off, under a pool object beside the blaster, so a burst after the first
// creates only the coins it needs beyond the last.
//
//   Blast(n, onEnd)   n coins; returns at once. Several bursts may run at
//                     the same time, each with its own coins and clock.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Camera;
class Template;
}  // namespace engine

namespace straddle {

class CurrencyBlaster : public Component {
public:
  static inline Event<> onCoinsLanded;

  // Where the coins fly to, in viewport units (0..1 from the bottom-left).
  static constexpr float c_CornerViewport = 0.95f;
  // The burst distance is this share of the drawn radius.
  static constexpr float c_RadiusDivisor = 5.0f;
  static constexpr float c_CornerScale = 0.01f;

  // One coin of a burst, in the blaster's local space.
  struct RuntimeCurrency {
    Ref<GameObject> m_Instance;
    Vector3 m_LocalFromPos{0.0f};
    Vector3 m_LocalToPos{0.0f};
    Vector3 m_LocalFromScale{1.0f};
    Vector3 m_LocalToScale{1.0f};
    float m_FromAngle = 0.0f;  // degrees
    float m_ToAngle = 0.0f;
  };

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Blast(int amount, std::function<void()> onEnd);

  // --- Authored ---
  std::shared_ptr<const Template> m_CurrencyPrefab;
  Vector2 m_BlastRadiusRange{5.0f, 5.0f};
  float m_MovementDuration = 0.5f;  // seconds
  AnimationCurve m_MovementCurve;
  Vector2Int m_FlipCountRange{1, 3};  // full turns during the burst, drawn in [x, y)
  float m_PauseDuration = 0.2f;
  float m_CornerMovementDuration = 0.6f;
  AnimationCurve m_CornerMovementCurve;

  // --- Run time ---
  Ref<Camera> m_MainCamera;

private:
  Routine BlastCoroutine(int amount, std::function<void()> onEnd);
  std::vector<RuntimeCurrency> CreateCoins(int amount);
  // The viewport's top-right target at the blaster's depth, in its local space.
  Vector3 CornerTarget() const;
  void PlaceBurst(std::vector<RuntimeCurrency>& coins, float k) const;
  void PlaceFlight(std::vector<RuntimeCurrency>& coins, float k, float t) const;
  // A coin from the pool, at the template's own local pose under the
  // blaster, or a new one; nullptr when the template cannot be created.
  GameObject* TakeCoin();
  void ReturnCoins(std::vector<RuntimeCurrency>& coins);

  Ref<GameObject> m_PoolRoot;  // inactive: the coins under it wait switched off
  std::vector<Ref<GameObject>> m_Pool;
  // A fresh coin's local pose, given back to a coin taken from the pool.
  Vector3 m_CoinPosition{0.0f};
  Quaternion m_CoinRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 m_CoinScale{1.0f};
};

}  // namespace straddle
