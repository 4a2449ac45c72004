/*
 * Keeps the on/off state and the enabled state of its graphic in step, by passing each change
 * through ShowGraphic.
 */
#include "engine/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Graphic.h"

namespace engine {

STRADDLE_COMPONENT(Toggle);

void Toggle::Describe(Fields& f) {
  Selectable::Describe(f);
  f.Field("m_IsOn", m_IsOn);
  f.Field("m_Graphic", m_Graphic);
}

void Toggle::SetIsOn(bool on) {
  if (on == m_IsOn) return;
  // State and graphic are updated before the listeners run, so a listener that reads the toggle
  // sees the new value.
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(m_IsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  m_IsOn = on;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* graphic) {
  m_Graphic = graphic;
  ShowGraphic();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

}  // namespace engine
