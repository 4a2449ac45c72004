/*
 * Turns a press of the space bar into a Blast call; bursts are independent, so pressing again
 * before the coins land adds a second one.
 */
#include "presentation/CurrencyBlaster_Demo.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Input.h"
#include "presentation/CurrencyBlaster.h"

namespace straddle {

STRADDLE_COMPONENT(CurrencyBlaster_Demo);

void CurrencyBlaster_Demo::Describe(Fields& fields) { fields.Required("m_CurrencyBlaster", m_CurrencyBlaster); }

void CurrencyBlaster_Demo::Update() {
  if (Input::GetKeyDown(KeyCode::SPACE)) m_CurrencyBlaster->Blast(c_DemoCoins, nullptr);
}

}  // namespace straddle
