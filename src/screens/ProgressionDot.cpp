/*
 * Sets up one dot's links and marks, and pulses it when it is the current level. Init may be
 * called again to change the marks, but a pulse once started goes on.
 */
#include "screens/ProgressionDot.h"

#include <utility>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(ProgressionDot);

void ProgressionDot::Describe(Fields& fields) {
  fields.Required("m_LeftLink", m_LeftLink);
  fields.Required("m_RightLink", m_RightLink);
  fields.Required("m_DotTr", m_DotTr);
  fields.Required("m_DonePicto", m_DonePicto);
  fields.Required("m_RewardPicto", m_RewardPicto);
  // The pulse divides by it.
  fields.Field("m_ScaleDuration", m_ScaleDuration).Positive();
  fields.Field("m_ScaleCurve", m_ScaleCurve);
  fields.Field("m_ScaleFactor", m_ScaleFactor);
}

void ProgressionDot::Init(bool hasLeftLink, bool hasRightLink, bool hasDonePicto, bool hasRewardPicto, bool isCurrent) {
  m_LeftLink->SetActive(hasLeftLink);
  m_RightLink->SetActive(hasRightLink);
  m_DonePicto->SetActive(hasDonePicto);
  m_RewardPicto->SetActive(hasRewardPicto);
  // A second Pulse would write the same scale as the first.
  if (isCurrent && !m_Pulsing) {
    m_Pulsing = true;
    StartRoutine(Pulse());
  }
}

// Out and back, for as long as the dot lives.
Routine ProgressionDot::Pulse() {
  float from = 1.0f;
  float to = m_ScaleFactor;
  while (true) {
    float t = 0.0f;
    do {
      t += Time::DeltaTime() / m_ScaleDuration;
      m_DotTr->SetLocalScale(Vector3(Mathf::Lerp(from, to, m_ScaleCurve.Evaluate(t))));
      // This wait gives a half pulse at least one frame; without it the endless loop would never
      // yield.
      co_await NextFrame{};
    } while (t < 1.0f);
    // With the defaults, 1 to 1.3 takes 0.4 s and the way back another 0.4 s.
    std::swap(from, to);
  }
}

}  // namespace straddle
