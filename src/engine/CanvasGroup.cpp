#include "engine/CanvasGroup.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

STRADDLE_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Fields& f) {
  f.Field("m_Alpha", m_Alpha);
  f.Field("m_Interactable", m_Interactable);
  f.Field("m_BlocksRaycasts", m_BlocksRaycasts);
  f.Field("m_IgnoreParentGroups", m_IgnoreParentGroups);
  if (m_Alpha < 0.0f || m_Alpha > 1.0f) f.Fail(f.Where("m_Alpha"), "expected a number from 0 to 1");
}

void CanvasGroup::SetAlpha(float alpha) { m_Alpha = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha); }

namespace {
bool IgnoresParents(const GameObject& object) {
  for (const auto& c : object.Components())
    if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsAlive() && g->IsEnabled() && g->IgnoreParentGroups())
      return true;
  return false;
}
}  // namespace

GroupState CanvasGroup::ApplyGroupsOf(const GameObject& object, const GroupState& above) {
  GroupState own;
  bool ignoreAbove = false;
  for (const auto& c : object.Components()) {
    const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
    if (!g || !g->IsAlive() || !g->IsEnabled()) continue;
    own = {own.alpha * g->m_Alpha, own.interactable && g->m_Interactable, own.blocksRaycasts && g->m_BlocksRaycasts};
    ignoreAbove = ignoreAbove || g->m_IgnoreParentGroups;
  }
  if (ignoreAbove) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable, above.blocksRaycasts && own.blocksRaycasts};
}

GroupState CanvasGroup::StateOf(const GameObject& object) {
  // From the nearest object whose groups ignore their parents down to
  // object, top first. Recursing up keeps that chain on the stack: this runs
  // for every selectable and canvas each frame and must not allocate.
  const Transform* parent = object.GetTransform().Parent();
  const GroupState above = parent && !IgnoresParents(object) ? StateOf(parent->GetGameObject()) : GroupState{};
  return ApplyGroupsOf(object, above);
}

}  // namespace engine
