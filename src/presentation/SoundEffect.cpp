/*
 * Reads one sound's authored values, loads its clip and reports whatever falls outside the
 * accepted ranges.
 */
#include "presentation/SoundEffect.h"

#include <string>

#include "engine/Audio.h"
#include "engine/Fields.h"

namespace straddle {

void SoundEffect::Describe(Fields& _Fields) {
  // The authored value is a path, so it is read into a local string and only the loaded clip is
  // kept.
  std::string clip;
  _Fields.Required("m_AudioClip", clip);
  m_AudioClip = AudioClip::Load(clip);
  if (!m_AudioClip) _Fields.Fail(_Fields.Where("m_AudioClip"), "no clip at '" + clip + "'");

  _Fields.Field("m_Volume", m_Volume);
  _Fields.Field("m_Pitch", m_Pitch);
  _Fields.Field("m_Delay", m_Delay);
  _Fields.Field("m_PitchStep", m_PitchStep);
  _Fields.Field("m_HapticType", m_HapticType);
  if (m_Volume < 0.0f || m_Volume > 1.0f) _Fields.Fail(_Fields.Where("m_Volume"), "expected a volume from 0 to 1");
  if (m_Pitch <= 0.0f) _Fields.Fail(_Fields.Where("m_Pitch"), "expected a pitch above 0");
  if (m_Delay < 0.0f) _Fields.Fail(_Fields.Where("m_Delay"), "expected a delay of 0 seconds or more");
  // Compared as an integer because an authored number may match no enumerator; the check relies on
  // NONE and SUCCESS being the ends of the enum's range.
  const auto haptic = static_cast<std::int32_t>(m_HapticType);
  if (haptic < static_cast<std::int32_t>(EHapticType::NONE) || haptic > static_cast<std::int32_t>(EHapticType::SUCCESS))
    _Fields.Fail(_Fields.Where("m_HapticType"), "expected a haptic kind from 0 (none) to 5 (success)");
}

}  // namespace straddle
