/*
 * Two independent, endless routines start in Awake: one turns the model, the other waits, creates
 * a ring under this object, places it at the model and plays it.
 */
#include "rewards/Magnet.h"

#include <algorithm>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "rewards/MagnetCircle.h"

namespace straddle {

STRADDLE_COMPONENT(Magnet);

void Magnet::Describe(Fields& fields) {
  fields.Required("m_ModelTr", m_ModelTr).Names();
  fields.Field("m_MagnetCircle", m_MagnetCircle);
}

void Magnet::Awake() {
  StartRoutine(AnimateCoroutine());
  StartRoutine(CreateCirclesCoroutine());
}

Routine Magnet::AnimateCoroutine() {
  float clock = 0.0f;
  for (;;) {
    m_ModelTr->SetRotation(Rot::AngleAxis(std::min(360.0f * clock, 360.0f), Vec::Up));
    if (clock >= 1.0f) clock = 0.0f;
    co_await NextFrame{};
    clock += Time::DeltaTime();
  }
}

Routine Magnet::CreateCirclesCoroutine() {
  for (;;) {
    co_await WaitSeconds{c_CircleInterval};
    // Tested after the wait, so without a template the loop still yields 0.75 s each round instead
    // of running forever within one frame.
    if (!m_MagnetCircle) continue;
    GameObject* created = Instantiate(m_MagnetCircle, &GetTransform());
    MagnetCircle* circle = created ? created->GetComponent<MagnetCircle>() : nullptr;
    if (!circle) continue;
    // The ring hangs under this object, so the model's local position fits it as long as the model
    // is a direct child.
    created->GetTransform().SetLocalPosition(m_ModelTr->LocalPosition());
    created->GetTransform().SetLocalRotation(Rot::Identity);
    circle->Play();
  }
}

}  // namespace straddle
