/*
 * Holds a switch's state and copies it to the enabled flag of its graphic whenever either is set.
 */
#include "engine/Toggle.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Graphic.h"

namespace engine {

STRADDLE_COMPONENT(Toggle);

void Toggle::Describe(Fields& _F) {
  Selectable::Describe(_F);
  _F.Field("m_IsOn", m_IsOn);
  _F.Field("m_Graphic", m_Graphic);
}

void Toggle::SetIsOn(bool _On) {
  if (_On == m_IsOn) return;
  SetIsOnWithoutNotify(_On);
  onValueChanged.Invoke(m_IsOn);
}

void Toggle::SetIsOnWithoutNotify(bool _On) {
  m_IsOn = _On;
  ShowGraphic();
}

void Toggle::SetGraphic(Graphic* _Graphic) {
  m_Graphic = _Graphic;
  ShowGraphic();
}

void Toggle::Awake() {
  Selectable::Awake();
  // Describe fills the fields without touching the graphic, so the authored m_IsOn first reaches
  // it here.
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = m_Graphic.Get()) g->SetEnabled(m_IsOn);
}

}  // namespace engine
