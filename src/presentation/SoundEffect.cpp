/*
 * Fills one sound from its authored fields, loading the clip on the spot and reporting bad values
 * through Fields.
 */
#include "presentation/SoundEffect.h"

#include <string>

#include "engine/Audio.h"
#include "engine/Fields.h"

namespace straddle {

void SoundEffect::Describe(Fields& fields) {
  std::string clip;
  fields.Required("m_AudioClip", clip);
  m_AudioClip = AudioClip::Load(clip);
  if (!m_AudioClip) fields.Fail(fields.Where("m_AudioClip"), "no clip at '" + clip + "'");

  fields.Field("m_Volume", m_Volume).InRange(0.0f, 1.0f, "expected a volume from 0 to 1");
  fields.Field("m_Pitch", m_Pitch).Positive();
  fields.Field("m_Delay", m_Delay).NotNegative();
  fields.Field("m_PitchStep", m_PitchStep);
  fields.Field("m_HapticType", m_HapticType);
  // Compared as an integer because authored data can hold a number that matches no kind; the check
  // needs NONE and SUCCESS to stay the lowest and highest values.
  const auto haptic = static_cast<std::int32_t>(m_HapticType);
  if (haptic < static_cast<std::int32_t>(EHapticType::NONE) || haptic > static_cast<std::int32_t>(EHapticType::SUCCESS))
    fields.Fail(fields.Where("m_HapticType"), "expected a haptic kind from 0 (none) to 5 (success)");
}

}  // namespace straddle
