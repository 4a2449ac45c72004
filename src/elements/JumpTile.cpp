#include "elements/JumpTile.h"

#include <cmath>

#include "elements/Cutout.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/EnvironmentManager.h"
#include "player/Player.h"

namespace straddle {

STRADDLE_COMPONENT(JumpTile);

void JumpTile::Describe(Fields& _Fields) {
  _Fields.Field("m_Renderer", m_Renderer);
  _Fields.Field("m_TopRenderer", m_TopRenderer);
  _Fields.Field("m_Cutout", m_Cutout);
  _Fields.Field("m_HasBounce", m_HasBounce);
  _Fields.Field("m_BounceHeightRange", m_BounceHeightRange);
  _Fields.Field("m_BounceDuration", m_BounceDuration);
  _Fields.Field("m_BounceCurve", m_BounceCurve);
  _Fields.Field("m_HalfWidth", m_HalfWidth);
  // Checked on the values, not the keys: an override sets only what it changes.
  if (!m_Renderer) _Fields.Fail(_Fields.Where("m_Renderer"), "must name the tile's body renderer");
  if (!m_Cutout) _Fields.Fail(_Fields.Where("m_Cutout"), "must name the tile's outline");
  // The bounce divides by it.
  if (!(m_BounceDuration > 0.0f)) _Fields.Fail(_Fields.Where("m_BounceDuration"), "must be above 0");
  if (m_HalfWidth < 0.0f) _Fields.Fail(_Fields.Where("m_HalfWidth"), "must not be negative");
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

bool JumpTile::IsInside(float _X) const {
  // The scene's player, not the row's: the bonus belongs to whoever is playing.
  const float footSize = Player::Instance()->GetFootSize();
  return std::abs(_X - GetTransform().Position().x) < m_HalfWidth + footSize;
}

void JumpTile::OnJumpEnded(float _JumpHeight) {
  if (m_HasBounce) StartRoutine(BounceCoroutine(_JumpHeight));
}

void JumpTile::SetColor(Color _Albedo, Color _Emission) { Paint(*m_Renderer, _Albedo, _Emission); }

void JumpTile::SetColorTop(Color _Albedo, Color _Emission) {
  if (m_TopRenderer) Paint(*m_TopRenderer, _Albedo, _Emission);
}

void JumpTile::Paint(Renderer& _Renderer, Color _Albedo, Color _Emission) {
  Material* material = _Renderer.GetMaterial();
  material->SetColor(c_ColorProperty, _Albedo);
  material->SetColor(c_EmissionProperty, _Emission);
}

Routine JumpTile::BounceCoroutine(float _JumpHeight) {
  Transform& transform = GetTransform();
  const float depth =
      Mathf::Lerp(m_BounceHeightRange.x, m_BounceHeightRange.y, Mathf::Clamp01(_JumpHeight / c_BounceFullHeight));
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
