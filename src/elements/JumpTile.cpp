#include "elements/JumpTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "player/Player.h"
#include "presentation/EnvironmentManager.h"

namespace straddle {

STRADDLE_COMPONENT(JumpTile);

void JumpTile::Describe(Fields& fields) {
  // Checked on the values, not the keys: an override sets only what it changes.
  fields.Field("m_Renderer", m_Renderer).Names("the tile's body renderer");
  fields.Field("m_TopRenderer", m_TopRenderer);
  fields.Field("m_Cutout", m_Cutout).Names("the tile's outline");
  fields.Field("m_HasBounce", m_HasBounce);
  fields.Field("m_BounceHeightRange", m_BounceHeightRange);
  // The bounce divides by it.
  fields.Field("m_BounceDuration", m_BounceDuration).Positive();
  fields.Field("m_BounceCurve", m_BounceCurve);
  fields.Field("m_HalfWidth", m_HalfWidth).NotNegative();
}

void JumpTile::Awake() {
  m_EnvManager = EnvironmentManager::Instance();
  // The repaint writes the renderers' own material copies: made now, with the
  // level, not in the frame the row is passed.
  m_Renderer->GetMaterial();
  if (m_TopRenderer) m_TopRenderer->GetMaterial();
}

void JumpTile::Pass() {
  if (m_EnvManager) {
    const Color albedo = m_EnvManager->GetPassedTileAlbedoColor();
    const Color emission = m_EnvManager->GetPassedTileEmissionColor();
    SetColor(albedo, emission);
    SetColorTop(albedo, emission);
  }
  m_Cutout->Play();
}

bool JumpTile::IsInside(float x) const {
  // The scene's player, not the row's: the bonus belongs to whoever is playing.
  const float footSize = Player::Instance()->GetFootSize();
  return std::abs(x - GetTransform().Position().x) < m_HalfWidth + footSize;
}

void JumpTile::OnJumpEnded(float jumpHeight) {
  if (m_HasBounce) StartRoutine(BounceCoroutine(jumpHeight));
}

void JumpTile::SetColor(Color albedo, Color emission) { Paint(*m_Renderer, albedo, emission); }

void JumpTile::SetColorTop(Color albedo, Color emission) {
  if (m_TopRenderer) Paint(*m_TopRenderer, albedo, emission);
}

void JumpTile::Paint(Renderer& renderer, Color albedo, Color emission) {
  Material* material = renderer.GetMaterial();
  material->SetColor(c_ColorProperty, albedo);
  material->SetColor(c_EmissionProperty, emission);
}

Routine JumpTile::BounceCoroutine(float jumpHeight) {
  Transform& transform = GetTransform();
  const float depth =
      Mathf::Lerp(m_BounceHeightRange.x, m_BounceHeightRange.y, Mathf::Clamp01(jumpHeight / c_BounceFullHeight));
  const float from = transform.Position().y;
  const float to = from - depth;
  float t = 0.0f;
  do {
    t += Time::DeltaTime() / m_BounceDuration;
    Vector3 position = transform.Position();
    position.y = Mathf::Lerp(from, to, m_BounceCurve.Evaluate(t));
    transform.SetPosition(position);
    co_await NextFrame{};
  } while (t < 1.0f);
  // Whatever the curve ends on, the tile comes back to rest exactly.
  Vector3 position = transform.Position();
  position.y = from;
  transform.SetPosition(position);
}

}  // namespace straddle
