#pragma once
// Toggle: an on/off switch; a tap flips it (see Selectable.h for taps).
//
//   graphic          shown while on (its component is enabled), hidden while off
//   onValueChanged   the new value, after every change but SetIsOnWithoutNotify
//
// Authored fields: m_IsOn, m_Graphic (object path), plus Selectable's.

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Selectable.h"

namespace engine {

class Graphic;

class Toggle : public Selectable {
public:
  Event<bool> onValueChanged;

  void Describe(Fields& fields) override;

  bool IsOn() const { return m_IsOn; }
  void SetIsOn(bool on);
  // For restoring saved settings without running the listeners.
  void SetIsOnWithoutNotify(bool on);
  Graphic* GetGraphic() const { return m_Graphic.Get(); }
  void SetGraphic(Graphic* graphic);

protected:
  void OnClick() override { SetIsOn(!m_IsOn); }
  void Awake() override;

private:
  void ShowGraphic();

  Ref<Graphic> m_Graphic;
  bool m_IsOn = false;
};

}  // namespace engine
