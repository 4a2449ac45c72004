#include "engine/CanvasGroup.h"

#include <cmath>

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace engine {

STRADDLE_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(Fields& _F) {
  _F.Field("m_Alpha", m_Alpha);
  _F.Field("m_Interactable", m_Interactable);
  _F.Field("m_BlocksRaycasts", m_BlocksRaycasts);
  _F.Field("m_IgnoreParentGroups", m_IgnoreParentGroups);
  if (m_Alpha < 0.0f || m_Alpha > 1.0f) _F.Fail(_F.Where("m_Alpha"), "expected a number from 0 to 1");
}

void CanvasGroup::SetAlpha(float _Alpha) { m_Alpha = std::isnan(_Alpha) ? 0.0f : Mathf::Clamp01(_Alpha); }

namespace {
bool IgnoresParents(const GameObject& _Object) {
  for (const auto& c : _Object.Components())
    if (const auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->IsAlive() && g->IsEnabled() && g->IgnoreParentGroups())
      return true;
  return false;
}
}  // namespace

GroupState CanvasGroup::ApplyGroupsOf(const GameObject& _Object, const GroupState& _Above) {
  GroupState own;
  bool ignoreAbove = false;
  for (const auto& c : _Object.Components()) {
    const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
    if (!g || !g->IsAlive() || !g->IsEnabled()) continue;
    own = {own.alpha * g->m_Alpha, own.interactable && g->m_Interactable, own.blocksRaycasts && g->m_BlocksRaycasts};
    ignoreAbove = ignoreAbove || g->m_IgnoreParentGroups;
  }
  if (ignoreAbove) return own;
  return {_Above.alpha * own.alpha, _Above.interactable && own.interactable, _Above.blocksRaycasts && own.blocksRaycasts};
}

GroupState CanvasGroup::StateOf(const GameObject& _Object) {
  // From the nearest object whose groups ignore their parents down to
  // _Object, top first. Recursing up keeps that chain on the stack: this runs
  // for every selectable and canvas each frame and must not allocate.
  const Transform* parent = _Object.GetTransform().Parent();
  const GroupState above = parent && !IgnoresParents(_Object) ? StateOf(parent->GetGameObject()) : GroupState{};
  return ApplyGroupsOf(_Object, above);
}

}  // namespace engine
