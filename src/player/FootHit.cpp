/*
 * Widens the trigger sphere once if the bonus is active, then collects currency on contact.
 */
#include "player/FootHit.h"

#include "engine/Collider.h"
#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Physics.h"
#include "rewards/BonusManager.h"
#include "rewards/Currency.h"

namespace straddle {

STRADDLE_COMPONENT(FootHit);

void FootHit::Describe(Fields& fields) { fields.Field("m_BigShoeFactor", m_BigShoeFactor).Positive(); }

void FootHit::Awake() {
  m_SphereCollider = GetComponent<SphereCollider>();
  const BonusManager* bonuses = BonusManager::Instance();
  if (m_SphereCollider && bonuses && bonuses->IsBonusActive("BigShoes"))
    m_SphereCollider->SetRadius(m_SphereCollider->Radius() * m_BigShoeFactor);
  m_CurrencyLayer = LayerMask::NameToLayer(c_CurrencyLayerName);
}

void FootHit::OnTriggerEnter(Collider& other) {
  // Comparing layers first drops unrelated contacts before the component lookup.
  if (other.Layer() != m_CurrencyLayer) return;
  Currency* currency = other.GetComponent<Currency>();
  // A pickup already marked as hit is passed over, for instance when the other foot reached it
  // first.
  if (currency && !currency->HasBeenHit()) currency->Collect();
}

}  // namespace straddle
