/*
 * Ties each field of the look to its name in the data, then checks the two enums. The checks stand
 * last because they need the values already read.
 */
#include "level/EnvironmentData.h"

#include "engine/Fields.h"
#include "engine/Render.h"

namespace straddle {

void EnvironmentData::Describe(Fields& _Fields) {
  _Fields.Field("m_PlatformColor", m_PlatformColor);
  _Fields.Field("m_PlatformEmissionColor", m_PlatformEmissionColor);
  _Fields.Field("m_PassedPlatformColor", m_PassedPlatformColor);
  _Fields.Field("m_PassedPlatformEmissionColor", m_PassedPlatformEmissionColor);
  _Fields.Field("m_PlatformStartEndColor", m_PlatformStartEndColor);
  _Fields.Field("m_PlatformEmissionStartEndColor", m_PlatformEmissionStartEndColor);
  _Fields.Field("m_SkateColor", m_SkateColor);
  _Fields.Field("m_SkateEmissionColor", m_SkateEmissionColor);
  _Fields.Field("m_HoverboardColor", m_HoverboardColor);
  _Fields.Field("m_HoverboardEmissionColor", m_HoverboardEmissionColor);
  _Fields.Field("m_BumperColor", m_BumperColor);
  _Fields.Field("m_BumperEmissionColor", m_BumperEmissionColor);
  // May stay null; EnvironmentManager::SetSkybox then leaves both the sky and the fog colour as
  // they are.
  _Fields.Field("m_SkyboxMaterial", m_SkyboxMaterial);
  _Fields.Field("m_SkyBoxColor", m_SkyBoxColor);
  _Fields.Field("m_EnvironmentType", m_EnvironmentType);
  _Fields.Field("m_MountainsColor", m_MountainsColor);
  _Fields.Field("m_MountainsEmissionColor", m_MountainsEmissionColor);
  _Fields.Field("m_BuildingsColor", m_BuildingsColor);
  _Fields.Field("m_BuildingsEmissionColor", m_BuildingsEmissionColor);
  _Fields.Field("m_GroundType", m_GroundType);
  _Fields.Field("m_GroundHeight", m_GroundHeight);
  _Fields.Field("m_FogColor", m_FogColor);
  _Fields.Field("m_FogIntensity", m_FogIntensity);
  // Enums are read as integers: keep them to the named values.
  const int environment = static_cast<int>(m_EnvironmentType);
  // The upper bound is the last enumerator, so -1 and 3 are both refused. A type added after
  // GreenTowers needs this bound and the message changed with it.
  if (environment < 0 || environment > static_cast<int>(EEnvironmentType::GreenTowers))
    _Fields.Fail(_Fields.Where("m_EnvironmentType"), "expected 0 (Mountains), 1 (Buildings) or 2 (GreenTowers)");
  // A value outside the names would match no case in EnvironmentManager::SetGround and leave the
  // track with no ground and no message. The default, Nothing, passes.
  const int ground = static_cast<int>(m_GroundType);
  if (ground < 0 || ground > static_cast<int>(EGroundType::Nothing))
    _Fields.Fail(_Fields.Where("m_GroundType"), "expected 0 (Water), 1 (Fog) or 2 (Nothing)");
}

}  // namespace straddle
