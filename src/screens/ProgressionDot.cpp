/*
 * Sets up one dot of the progression row and pulses it if it is the current level. Init switches
 * the links and marks on or off and may be called again, while the pulse, once started, is not
 * stopped by a later call.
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

void ProgressionDot::Describe(Fields& _Fields) {
  _Fields.Required("m_LeftLink", m_LeftLink);
  _Fields.Required("m_RightLink", m_RightLink);
  _Fields.Required("m_DotTr", m_DotTr);
  _Fields.Required("m_DonePicto", m_DonePicto);
  _Fields.Required("m_RewardPicto", m_RewardPicto);
  _Fields.Field("m_ScaleDuration", m_ScaleDuration);
  _Fields.Field("m_ScaleCurve", m_ScaleCurve);
  _Fields.Field("m_ScaleFactor", m_ScaleFactor);
  // The pulse divides by it.
  if (!(m_ScaleDuration > 0.0f)) _Fields.Fail(_Fields.Where("m_ScaleDuration"), "must be above 0");
}

void ProgressionDot::Init(bool _HasLeftLink, bool _HasRightLink, bool _HasDonePicto, bool _HasRewardPicto,
                          bool _IsCurrent) {
  m_LeftLink->SetActive(_HasLeftLink);
  m_RightLink->SetActive(_HasRightLink);
  m_DonePicto->SetActive(_HasDonePicto);
  m_RewardPicto->SetActive(_HasRewardPicto);
  // The flag is never cleared, so repeated calls cannot start a second pulse on the same
  // transform.
  if (_IsCurrent && !m_Pulsing) {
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
      // This wait also keeps the endless outer loop from blocking the frame.
      co_await NextFrame{};
    } while (t < 1.0f);
    // Scales run 1 to 1.3, then 1.3 to 1; at 0.4 seconds each, a full pulse takes 0.8.
    std::swap(from, to);
  }
}

}  // namespace straddle
