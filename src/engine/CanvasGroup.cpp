/*
 * Combines the opacity and input settings of the groups on an object with those above it. Setters
 * change a field and call Touch; StateOf compares its cached stamp with the current one and, when
 * they differ, climbs the parents and folds in each object's own groups with ApplyGroupsOf. A new
 * setter must call Touch too, or cached states could go on giving the old value.
 */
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

void CanvasGroup::SetAlpha(float alpha) {
  // NaN becomes 0 here: it equals nothing, so the test below would never find it unchanged.
  const float clamped = std::isnan(alpha) ? 0.0f : Mathf::Clamp01(alpha);
  if (clamped == m_Alpha) return;
  m_Alpha = clamped;
  GameObject::Touch();
}

void CanvasGroup::SetInteractable(bool interactable) {
  if (interactable == m_Interactable) return;
  m_Interactable = interactable;
  GameObject::Touch();
}

void CanvasGroup::SetBlocksRaycasts(bool blocks) {
  if (blocks == m_BlocksRaycasts) return;
  m_BlocksRaycasts = blocks;
  GameObject::Touch();
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore) {
  if (ignore == m_IgnoreParentGroups) return;
  m_IgnoreParentGroups = ignore;
  GameObject::Touch();
}

namespace {
bool IgnoresParents(const GameObject& object) {
  for (const auto& c : object.Components())
    if (const auto* g = c->As<CanvasGroup>(); g && g->IsAlive() && g->IsEnabled() && g->IgnoreParentGroups())
      return true;
  return false;
}
}  // namespace

GroupState CanvasGroup::ApplyGroupsOf(const GameObject& object, const GroupState& above) {
  GroupState own;
  bool ignoreAbove = false;
  for (const auto& c : object.Components()) {
    const auto* g = c->As<CanvasGroup>();
    if (!g || !g->IsAlive() || !g->IsEnabled()) continue;
    own = {own.alpha * g->m_Alpha, own.interactable && g->m_Interactable, own.blocksRaycasts && g->m_BlocksRaycasts};
    ignoreAbove = ignoreAbove || g->m_IgnoreParentGroups;
  }
  // An ignoring group drops only what comes from above; the other groups on the same object still
  // count. With alpha 0.5 above and groups of 0.8 and 0.5 here, the result is 0.2, or 0.4 if
  // either one ignores its parents.
  if (ignoreAbove) return own;
  return {above.alpha * own.alpha, above.interactable && own.interactable, above.blocksRaycasts && own.blocksRaycasts};
}

GroupState CanvasGroup::StateOf(const GameObject& object) {
  GameObject::DerivedGroupState& cache = object.GroupCache();
  if (cache.stamp == GameObject::Stamp()) return {cache.alpha, cache.interactable, cache.blocksRaycasts};
  // From the nearest object whose groups ignore their parents down to
  // object, top first. Recursing up keeps that chain on the stack and fills
  // each ancestor's cache on the way; this must not allocate.
  const Transform* parent = object.GetTransform().Parent();
  // A root, or an object that ignores its parents, starts from the neutral state (alpha 1, both
  // flags true), so the climb ends here.
  const GroupState above = parent && !IgnoresParents(object) ? StateOf(parent->GetGameObject()) : GroupState{};
  const GroupState state = ApplyGroupsOf(object, above);
  cache = {GameObject::Stamp(), state.alpha, state.interactable, state.blocksRaycasts};
  return state;
}

}  // namespace engine
