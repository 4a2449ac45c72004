/*
 * Plays a tile's outline effect as a routine that takes one step per frame. Each step turns
 * elapsed time into a curve value, writes colour and thickness, then passes the value to
 * PlayUpdate, where the subclasses write radius or scale. Awake has to come before Play, because
 * the square's steps multiply the scale captured there.
 */
#include "elements/Cutout.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Cutout);
STRADDLE_COMPONENT(CircleCutout);
STRADDLE_COMPONENT(SquareCutout);

// --- Cutout ---

void Cutout::Describe(Fields& fields) {
  // Checked on the values, not the keys: an override sets only what it changes.
  fields.Field("m_Renderer", m_Renderer).Names("the outline's renderer");
  fields.Field("m_VisibleAtStart", m_VisibleAtStart);
  fields.Field("m_Curve", m_Curve);
  // The effect divides by it.
  fields.Field("m_Duration", m_Duration).Positive();
  fields.Field("m_ThicknessRange", m_ThicknessRange);
}

void Cutout::Awake() {
  m_Renderer->SetEnabled(m_VisibleAtStart);
  // The effect's own material copy is made with the level, not in the frame
  // the tile is passed.
  Material* material = m_Renderer->GetMaterial();
  if (m_VisibleAtStart) material->SetFloat(c_ThicknessProperty, m_ThicknessRange.x);
}

void Cutout::Play() {
  m_Renderer->SetEnabled(true);
  StartRoutine(PlayRoutine());
}

void Cutout::PlayUpdate(float curvedTime) { (void)curvedTime; }

Routine Cutout::PlayRoutine() {
  Material* material = m_Renderer->GetMaterial();
  // Read once per effect: only alpha changes afterwards, so a colour set elsewhere during the
  // effect is overwritten on the next step.
  Color color = material->GetColor(c_ColorProperty);
  float t = 0.0f;
  do {
    // Time advances before the curve is read, and the last step can overshoot 1: with a duration
    // of 0.4 and frames of 0.15, t goes 0.375, 0.75, 1.125, then the loop ends.
    t += Time::DeltaTime() / m_Duration;
    float k = m_Curve.Evaluate(t);
    color.a = Mathf::Lerp(1.0f, 0.0f, k);
    material->SetColor(c_ColorProperty, color);
    material->SetFloat(c_ThicknessProperty, Mathf::Lerp(m_ThicknessRange.x, m_ThicknessRange.y, k));
    PlayUpdate(k);
    co_await NextFrame{};
  } while (t < 1.0f);
}

// --- CircleCutout ---

void CircleCutout::Describe(Fields& fields) {
  Cutout::Describe(fields);
  fields.Field("m_RadiusRange", m_RadiusRange);
}

void CircleCutout::Awake() {
  Cutout::Awake();
  if (m_VisibleAtStart) m_Renderer->GetMaterial()->SetFloat(c_RadiusProperty, m_RadiusRange.x);
}

void CircleCutout::PlayUpdate(float curvedTime) {
  m_Renderer->GetMaterial()->SetFloat(c_RadiusProperty, Mathf::Lerp(m_RadiusRange.x, m_RadiusRange.y, curvedTime));
}

// --- SquareCutout ---

void SquareCutout::Describe(Fields& fields) {
  Cutout::Describe(fields);
  fields.Field("m_ScaleRange", m_ScaleRange);
}

void SquareCutout::Awake() {
  Cutout::Awake();
  m_StartScale = m_Renderer->GetTransform().LocalScale();
}

void SquareCutout::PlayUpdate(float curvedTime) {
  // Scaling from the captured size, not the current one, keeps steps and replays from compounding:
  // a start of 2 and a factor of 1.5 give 3 every time.
  Vector3 scale = m_StartScale * Mathf::Lerp(m_ScaleRange.x, m_ScaleRange.y, curvedTime);
  m_Renderer->GetTransform().SetLocalScale(scale);
  m_Renderer->GetMaterial()->SetVector(c_ScaleProperty, Vector4(scale, 0.0f));
}

}  // namespace straddle
