#pragma once
// PatternElement_RideRamp: a ride on the two platforms that speeds up into a
// ramp. It cannot be lost. With every point raised by m_RideTileHeight:
//
//   Play(player)          an automatic jump to the riding point
//   OnJumpEnded           speed lines on; ride to the boost point
//   OnStartMoveEnded      the boost: wider camera view (x1.2, fast), faster
//                         speed lines; accelerate up to m_AccelFactor by the
//                         ramp's start
//   OnAccelerationEnded   the ramp: camera view and speed lines back; ride
//                         the ramp at m_AccelFactor
//   OnRampEnded           hand-over
//   Pass()                speed lines off
//
// Only its ProgressiveColor renderers show progress; the others are never
// repainted. The platforms, the track and the shared steps are RideElement's.

#include "elements/RideElement.h"

namespace engine {
class Transform;
}

namespace straddle {

class MainCamera;

class PatternElement_RideRamp : public RideElement {
public:
  static constexpr float c_BoostFOVFactor = 1.2f;
  static constexpr float c_BoostFOVLerpSpeed = 3.0f;
  static constexpr float c_RampFOVLerpSpeed = 0.5f;
  static constexpr float c_BoostLinesSpeed = 2.0f;
  static constexpr float c_BoostLinesDuration = 0.1f;
  static constexpr float c_RampLinesDuration = 0.5f;

  void Describe(Fields& fields) override;
  void Awake() override;

  void OnJumpEnded(Vector3 footPos, float jumpHeight) override;
  void OnStartMoveEnded(Vector3 footPos);
  void OnAccelerationEnded(Vector3 footPos);
  void OnRampEnded(Vector3 footPos);

  // --- Authored ---
  float m_AccelFactor = 1.0f;
  Transform* m_BoostStartPos = nullptr;
  Transform* m_RampStartPos = nullptr;
  Transform* m_RampEndPos = nullptr;

  // --- Built at creation ---
  MainCamera* m_MainCamera = nullptr;
};

}  // namespace straddle
