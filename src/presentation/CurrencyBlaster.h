#pragma once
// CurrencyBlaster: the currency burst. Coins burst out in front of the
// camera spinning, pause, then fly into the top-right corner, where the
// currency counter is, shrinking to a hundredth of their size; when they
// arrive onCoinsLanded is raised (the counter bumps), the coins go and the
// end step runs.
// It sits on a child of the camera, so its local space moves with the view.
// A coin is a pose, not an object: the coin template is built once (kept
// switched off beside the blaster) and each of its renderers is drawn at
// every coin's pose by an InstancedRenderer on the blaster, so a burst of
// thousands costs a few matrices a coin a frame and one draw. Only the
// template's renderers are copied; its other components do not run per coin.
//
//   Blast(n, onEnd)   n coins; returns at once. Several bursts may run at
//                     the same time, each with its own coins and clock.
//   Coins()           every coin in flight, the oldest burst's first

#include <functional>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Event.h"
#include "engine/InstancedRenderer.h"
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
    Vector3 m_LocalFromPos{0.0f};
    Vector3 m_LocalToPos{0.0f};
    Vector3 m_LocalFromScale{1.0f};
    Vector3 m_LocalToScale{1.0f};
    float m_FromAngle = 0.0f;  // degrees
    float m_ToAngle = 0.0f;
    // Where it is now.
    InstancedRenderer::Pose m_Local;
  };

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;

  void Blast(int amount, std::function<void()> onEnd);
  const std::vector<RuntimeCurrency>& Coins() const { return m_Coins; }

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
  // A burst's coins: m_Coins[first, first + count), the same indices in
  // every coin renderer's poses.
  struct Burst {
    int id = 0;
    size_t first = 0;
    size_t count = 0;
  };

  Routine BlastCoroutine(int amount, std::function<void()> onEnd);
  // Adds a burst's coins; its id.
  int CreateCoins(int amount);
  const Burst* FindBurst(int id) const;
  // The viewport's top-right target at the blaster's depth, in its local space.
  Vector3 CornerTarget() const;
  void PlaceBurst(int burst, float k);
  void StartFlight(int burst, const Vector3& target);
  void PlaceFlight(int burst, float k, float t);
  // Draws the burst's coins where they now are.
  void ShowCoins(const Burst& burst);
  void EndBurst(int burst);
  // The template built once and its renderers copied onto this object;
  // false when it cannot be built (no coins then).
  bool BuildCoinLook();

  Ref<GameObject> m_LookRoot;  // inactive: holds the one built template
  bool m_LookTried = false;
  std::vector<Ref<InstancedRenderer>> m_CoinRenderers;
  // The template root's local pose: a coin starts with its turn and size.
  InstancedRenderer::Pose m_CoinPose;
  std::vector<RuntimeCurrency> m_Coins;
  std::vector<Burst> m_Bursts;
  int m_NextBurst = 0;
};

}  // namespace straddle
