#pragma once
// FootHit: a trigger sphere on the body (on each foot) that collects the
// currency pickups it touches. With the "BigShoes" bonus its radius is
// multiplied by m_BigShoeFactor once, at creation.
//
// Only colliders on the "Currency" layer that carry a Currency not yet hit
// are collected; any other contact is ignored.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Collider;
class SphereCollider;
}  // namespace engine

namespace straddle {

class FootHit : public Component {
public:
  static constexpr const char* c_CurrencyLayerName = "Currency";

  void Describe(Fields& fields) override;
  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  // --- Authored ---
  float m_BigShoeFactor = 1.0f;  // radius multiplier with big shoes

  // --- Found at creation ---
  SphereCollider* m_SphereCollider = nullptr;  // the trigger on this object
  int m_CurrencyLayer = -1;
};

}  // namespace straddle
