#pragma once
// Button: runs onClick when tapped (see Selectable.h for what counts as a tap).
//
//   button->onClick.Add(this, [this] { OpenShop(); });
//   button->onLockedClick.Add(this, [this] { SayWhy(); });  // tapped while not interactable
//
// Listeners are added in code; the authored fields are Selectable's.

#include "engine/Event.h"
#include "engine/Selectable.h"

namespace engine {

class Button : public Selectable {
public:
  Event<> onClick;
  Event<> onLockedClick;

  // Clicks as a tap would: nothing happens unless it is interactable.
  void Click();

protected:
  void OnClick() override { onClick.Invoke(); }
  void OnLockedClick() override { onLockedClick.Invoke(); }
};

}  // namespace engine
