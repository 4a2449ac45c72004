/*
 * Keeps a registry of enabled layout controllers and runs those whose inputs changed. Controllers
 * add and remove themselves as they are enabled and disabled. Rebuild picks the ones of one world,
 * sorts them, and for each in turn checks NeedsLayout, applies the layout and remembers the
 * children it saw, which the next check compares against. The size queries are called back from
 * the groups' own measuring, so they recurse down nested groups. The registry and the scratch list
 * are static and shared by all worlds.
 */
#include "engine/LayoutRebuilder.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LayoutElement.h"
#include "engine/Text.h"
#include "engine/Transform.h"
#include "engine/Widget.h"
#include "engine/World.h"

namespace engine {
namespace {

struct Entry {
  LayoutController* controller = nullptr;
  int depth = 0;
};

// Enabled controllers of every world, in the order they were enabled.
std::vector<LayoutController*>& Controllers() {
  static std::vector<LayoutController*> s_Controllers;
  return s_Controllers;
}

// One list serves every Rebuild, which clears it on entry, so an ApplyLayout must not start
// another Rebuild while this one is walking the entries.
std::vector<Entry>& Scratch() {
  static std::vector<Entry> s_Scratch;
  return s_Scratch;
}

int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.Parent(); t; t = t->Parent()) ++depth;
  return depth;
}

// A disabled component counts as absent, so the size queries fall through to their next source.
template <class T>
const T* Enabled(const GameObject& object) {
  const T* found = object.GetComponent<T>();
  return found && found->IsEnabled() ? found : nullptr;
}

// Fitters are passed over, as they have no size to ask for; of several enabled groups the first in
// component order answers.
const LayoutController* ControllerOf(const GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* controller = c->As<LayoutController>();
        controller && controller->IsEnabled() && controller->LayoutPass() == LayoutController::Pass::PLACE)
      return controller;
  return nullptr;
}

}  // namespace

// Enabled, it runs in the next pass; either way the groups around it
// measure again.
void LayoutController::OnEnable() {
  // 0 makes NeedsLayout answer yes whatever the stamps say.
  m_LaidOutAt = 0;
  MarkTransformChanged();
  LayoutRebuilder::Add(*this);
}

void LayoutController::OnDisable() {
  // The newer stamp also makes a parent's ChildrenChanged stop at this child before it follows its
  // remembered placer pointer.
  MarkTransformChanged();
  LayoutRebuilder::Remove(*this);
}

void LayoutRebuilder::Add(LayoutController& controller) {
  auto& list = Controllers();
  // Adding twice has no effect, so a controller is entered at most once per pass.
  if (std::find(list.begin(), list.end(), &controller) == list.end()) list.push_back(&controller);
}

void LayoutRebuilder::Remove(LayoutController& controller) { std::erase(Controllers(), &controller); }

bool LayoutRebuilder::TakesPart(const GameObject& object) {
  if (!object.ActiveSelf() || !object.GetComponent<Widget>()) return false;
  const LayoutElement* element = Enabled<LayoutElement>(object);
  return !(element && element->IgnoreLayout());
}

float LayoutRebuilder::MinSize(const GameObject& object, int axis) {
  if (const LayoutElement* element = Enabled<LayoutElement>(object); element && element->MinSize(axis) >= 0.0f)
    return element->MinSize(axis);
  if (const LayoutController* controller = ControllerOf(object)) return std::max(0.0f, controller->MinLayoutSize(axis));
  return 0.0f;
}

// The minimum wins over each source: a minimum of 80 with a preferred size of 50 gives 80. An
// element's preferred size of 0 counts as set; a negative one moves on to the next source.
float LayoutRebuilder::PreferredSize(const GameObject& object, int axis) {
  const float minimum = MinSize(object, axis);
  if (const LayoutElement* element = Enabled<LayoutElement>(object); element && element->PreferredSize(axis) >= 0.0f)
    return std::max(minimum, element->PreferredSize(axis));
  if (const LayoutController* controller = ControllerOf(object))
    return std::max(minimum, controller->PreferredLayoutSize(axis));
  if (const Text* text = Enabled<Text>(object)) {
    // Heights wrap at the width the label has now.
    const Widget* widget = object.GetComponent<Widget>();
    // Widths are measured with no limit, so the label's current rect does not hold its preferred
    // width down.
    const float width = axis == 1 && widget ? widget->LocalRect().Width() : std::numeric_limits<float>::infinity();
    return std::max(minimum, text->PreferredSize(width)[axis]);
  }
  const Widget* widget = object.GetComponent<Widget>();
  return std::max(minimum, widget ? widget->LocalRect().Size()[axis] : 0.0f);
}

void LayoutRebuilder::Rebuild(World& world) {
  std::vector<Entry>& entries = Scratch();
  entries.clear();
  for (LayoutController* c : Controllers())
    if (&c->GetGameObject().GetWorld() == &world && c->IsAlive() && c->GetGameObject().ActiveInHierarchy())
      entries.push_back({c, Depth(c->GetTransform())});
  // Fitters deepest first, then groups outermost first; an insertion sort, as
  // std::stable_sort would allocate.
  auto key = [](const Entry& e) {
    const bool fit = e.controller->LayoutPass() == LayoutController::Pass::FIT;
    // Fitters at depths 3 and 1 and groups at depths 0 and 2 get the keys (0, -3), (0, -1), (1, 0)
    // and (1, 2), and run in that order.
    return std::pair(fit ? 0 : 1, fit ? -e.depth : e.depth);
  };
  // Swapping only on a strictly smaller key keeps controllers with equal keys in the order they
  // were enabled.
  for (size_t i = 1; i < entries.size(); ++i)
    for (size_t j = i; j > 0 && key(entries[j]) < key(entries[j - 1]); --j) std::swap(entries[j], entries[j - 1]);
  // Each one looks when its turn comes, so what those before it wrote in
  // this pass counts.
  for (const Entry& e : entries) {
    LayoutController& controller = *e.controller;
    if (!NeedsLayout(controller)) continue;
    // Taken before ApplyLayout, so that what the controller itself writes is stamped later than
    // this and is noticed in the next pass.
    controller.m_LaidOutAt = Transform::Clock();
    controller.m_LaidOutScreen = Screen::Revision();
    controller.ApplyLayout();
    Remember(controller);
  }
}

bool LayoutRebuilder::NeedsLayout(const LayoutController& controller) {
  if (controller.m_LaidOutAt == 0 || controller.m_LaidOutScreen != Screen::Revision()) return true;
  const Transform& transform = controller.GetTransform();
  return transform.ChangedSince(controller.m_LaidOutAt) ||
         ChildrenChanged(transform, controller.m_LaidOutChildren, controller.m_LaidOutAt);
}

// A placer seen on a child is still there, enabled, while the child's stamp
// is not newer than since: losing it would have marked the child.
bool LayoutRebuilder::ChildrenChanged(const Transform& parent, const std::vector<LayoutController::ChildMark>& seen,
                                      uint64_t since) {
  const std::vector<Transform*>& children = parent.Children();
  // Children are compared by position, so adding, removing and reordering all count as a change.
  // The remembered transform is only compared by address and never followed.
  if (children.size() != seen.size()) return true;
  for (size_t i = 0; i < children.size(); ++i) {
    const Transform* child = children[i];
    const LayoutController::ChildMark& mark = seen[i];
    if (child != mark.transform || child->GetGameObject().ActiveSelf() != mark.active || child->ChangeStamp() > since)
      return true;
    // A nested group's size depends on its own children, so their changes matter here too. They
    // are checked against the outer controller's time, not the nested one's.
    if (mark.placer && ChildrenChanged(*child, mark.placer->m_LaidOutChildren, since)) return true;
  }
  return false;
}

void LayoutRebuilder::Remember(LayoutController& controller) {
  const std::vector<Transform*>& children = controller.GetTransform().Children();
  controller.m_LaidOutChildren.resize(children.size());
  for (size_t i = 0; i < children.size(); ++i) {
    const GameObject& child = children[i]->GetGameObject();
    const bool active = child.ActiveSelf();
    // An inactive child takes no part in the layout, so what lies below it is not watched; turning
    // it active shows up as a changed flag.
    controller.m_LaidOutChildren[i] = {children[i], active, active ? ControllerOf(child) : nullptr};
  }
}

}  // namespace engine
