/*
 * Scales the dot up and down in an endless routine started at creation, independently of the
 * visibility and material the player sets.
 */
#include "player/Footstep.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Render.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace straddle {

STRADDLE_COMPONENT(Footstep);

void Footstep::Describe(Fields& f) {
  f.Required("m_DotTr", m_DotTr).Names();
  f.Required("m_Renderer", m_Renderer).Names();
  f.Required("m_Curve", m_Curve);
  // The pulse advances by the frame time over the duration.
  f.Required("m_Duration", m_Duration).Positive();
  f.Required("m_ScaleRange", m_ScaleRange);
}

void Footstep::Awake() { StartRoutine(PlayCoroutine()); }

void Footstep::SetVisible(bool visible) { m_Renderer->SetEnabled(visible); }

void Footstep::SetMaterial(std::shared_ptr<Material> material) {
  m_Renderer->SetSharedMaterial(0, std::move(material));
}

Routine Footstep::PlayCoroutine() {
  for (;;) {
    // Each half waits a frame before testing the time, so even a frame longer than the duration
    // yields once per half and the endless loop cannot spin inside one frame.
    float time = 0.0f;
    do {  // growing half
      time += Time::DeltaTime() / m_Duration;
      SetDotScale(Mathf::Lerp(m_ScaleRange.x, m_ScaleRange.y, m_Curve.Evaluate(time)));
      co_await NextFrame{};
    } while (time < 1.0f);

    time = 0.0f;
    do {  // shrinking half: the growth mirrored
      time += Time::DeltaTime() / m_Duration;
      // If the curve gives 0.8 at time 0.5, this fraction is 1 - 0.8 = 0.2, so the dot is again
      // 0.8 of the way up, as in the growing half.
      SetDotScale(Mathf::Lerp(m_ScaleRange.y, m_ScaleRange.x, 2.0f * time - m_Curve.Evaluate(time)));
      co_await NextFrame{};
    } while (time < 1.0f);
  }
}

void Footstep::SetDotScale(float scale) { m_DotTr->SetLocalScale(Vector3(scale)); }

}  // namespace straddle
