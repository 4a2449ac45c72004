/*
 * Click checks IsInteractable first, then reaches onClick's listeners through the virtual OnClick.
 */
#include "engine/Button.h"

#include "engine/ComponentRegistry.h"

namespace engine {

STRADDLE_COMPONENT(Button);

void Button::Click() {
  if (IsInteractable()) OnClick();
}

}  // namespace engine
