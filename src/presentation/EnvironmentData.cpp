/*
 * Declares an environment's colours, skybox, fog and scenery choices under their member names,
 * then checks the two enums. The checks come last because they judge the values the members hold
 * after the declarations. Colours, ground height and fog intensity get no range check here.
 */
#include "presentation/EnvironmentData.h"

#include "engine/Fields.h"
#include "engine/Render.h"

namespace straddle {

void EnvironmentData::Describe(Fields& fields) {
  fields.Field("m_PlatformColor", m_PlatformColor);
  fields.Field("m_PlatformEmissionColor", m_PlatformEmissionColor);
  fields.Field("m_PassedPlatformColor", m_PassedPlatformColor);
  fields.Field("m_PassedPlatformEmissionColor", m_PassedPlatformEmissionColor);
  fields.Field("m_PlatformStartEndColor", m_PlatformStartEndColor);
  fields.Field("m_PlatformEmissionStartEndColor", m_PlatformEmissionStartEndColor);
  fields.Field("m_SkateColor", m_SkateColor);
  fields.Field("m_SkateEmissionColor", m_SkateEmissionColor);
  fields.Field("m_HoverboardColor", m_HoverboardColor);
  fields.Field("m_HoverboardEmissionColor", m_HoverboardEmissionColor);
  fields.Field("m_BumperColor", m_BumperColor);
  fields.Field("m_BumperEmissionColor", m_BumperEmissionColor);
  fields.Field("m_SkyboxMaterial", m_SkyboxMaterial);
  fields.Field("m_SkyBoxColor", m_SkyBoxColor);
  fields.Field("m_EnvironmentType", m_EnvironmentType);
  fields.Field("m_MountainsColor", m_MountainsColor);
  fields.Field("m_MountainsEmissionColor", m_MountainsEmissionColor);
  fields.Field("m_BuildingsColor", m_BuildingsColor);
  fields.Field("m_BuildingsEmissionColor", m_BuildingsEmissionColor);
  fields.Field("m_GroundType", m_GroundType);
  fields.Field("m_GroundHeight", m_GroundHeight);
  fields.Field("m_FogColor", m_FogColor);
  fields.Field("m_FogIntensity", m_FogIntensity);
  // Enums are read as integers: keep them to the named values.
  const int environment = static_cast<int>(m_EnvironmentType);
  // The last enumerator serves as the upper bound, so -1 and 3 fail. A new type added after
  // GreenTowers needs both this bound and the message changed.
  if (environment < 0 || environment > static_cast<int>(EEnvironmentType::GreenTowers))
    fields.Fail(fields.Where("m_EnvironmentType"), "expected 0 (Mountains), 1 (Buildings) or 2 (GreenTowers)");
  const int ground = static_cast<int>(m_GroundType);
  // Nothing is a named choice with the value 2, so an environment without ground passes; the bound
  // again follows the last enumerator.
  if (ground < 0 || ground > static_cast<int>(EGroundType::Nothing))
    fields.Fail(fields.Where("m_GroundType"), "expected 0 (Water), 1 (Fog) or 2 (Nothing)");
}

}  // namespace straddle
