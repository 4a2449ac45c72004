#pragma once
// ProgressionDot: one level of the progression row. Links to its
// neighbours, a mark when the level is done, a mark on the milestone, and a
// pulse that repeats for as long as it lives when it is the current level.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace straddle {

class ProgressionDot : public Component {
public:
  void Describe(Fields& fields) override;

  void Init(bool hasLeftLink, bool hasRightLink, bool hasDonePicto, bool hasRewardPicto, bool isCurrent);
  bool IsPulsing() const { return m_Pulsing; }

  // --- Authored ---
  GameObject* m_LeftLink = nullptr;
  GameObject* m_RightLink = nullptr;
  Transform* m_DotTr = nullptr;  // scaled by the pulse
  GameObject* m_DonePicto = nullptr;
  GameObject* m_RewardPicto = nullptr;
  float m_ScaleDuration = 0.4f;  // seconds of half a pulse
  AnimationCurve m_ScaleCurve;
  float m_ScaleFactor = 1.3f;  // peak scale

private:
  Routine Pulse();

  bool m_Pulsing = false;
};

}  // namespace straddle
