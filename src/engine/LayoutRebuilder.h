#pragma once
// LayoutRebuilder: sizes and places widgets from what their contents measure,
// as every UI toolkit's layout pass does.
//
//   Rebuild(world)      the frame loop's layout step, before drawing: every
//                       ContentSizeFitter sizes its widget (deepest first),
//                       then every layout group places its children
//                       (outermost first, so inner groups see their final rect)
//   PreferredSize(o, axis)  what an object asks for on an axis (0 x, 1 y), in
//                       its parent's units: a LayoutElement's preferred size if
//                       set, else its layout group's, else its Text's measured
//                       block, else its current rect; never below MinSize
//   MinSize(o, axis)    a LayoutElement's minimum, else its group's, else 0
//
// Scale is not layout: a pulsing badge does not push its neighbours. The pass
// walks only the enabled controllers (a per-world registry) and allocates
// nothing once its scratch list has grown.
//
// A controller runs in a pass only when something it reads changed since it
// last ran there: its own object's rectangle or anything up its chain, which
// children take part and in what order, or one of those children (their
// widgets, layout elements, labels, their own controllers and, for a child
// that places its own children, those in turn), or the screen. Every such
// change marks the transform it belongs to (Transform::MarkChanged) or is a
// transform's own change, so telling costs a look at change stamps. What a
// controller writes counts too: it runs once more after a pass that moved
// anything, as every controller did in every pass before (a label that wraps
// at the width its group just gave it measures again). Until then a screen
// nobody touches costs nothing but that look.

#include <cstdint>
#include <vector>

#include "engine/Component.h"

namespace engine {

class GameObject;
class Transform;
class World;

// What the rebuilder runs: layout groups and content-size fitters.
class LayoutController : public Component {
public:
  enum class Pass { FIT = 0, PLACE = 1 };
  virtual Pass LayoutPass() const = 0;
  virtual void ApplyLayout() = 0;
  // What a placing controller (a group) asks for its own widget on an axis;
  // fitters only resize and ask for nothing.
  virtual float PreferredLayoutSize(int axis) const {
    (void)axis;
    return -1.0f;
  }
  virtual float MinLayoutSize(int axis) const {
    (void)axis;
    return -1.0f;
  }

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class LayoutRebuilder;

  // A child as the last run saw it: whether it was active, and the
  // controller that placed its own children then.
  struct ChildMark {
    const Transform* transform = nullptr;
    bool active = false;
    const LayoutController* placer = nullptr;
  };
  uint64_t m_LaidOutAt = 0;  // Transform::Clock() just before its last run in a pass; 0: none yet
  unsigned m_LaidOutScreen = 0;
  std::vector<ChildMark> m_LaidOutChildren;
};

class LayoutRebuilder {
public:
  static void Rebuild(World& world);
  static float PreferredSize(const GameObject& object, int axis);
  static float MinSize(const GameObject& object, int axis);
  // Whether a layout group places this object (active, a widget, not ignoring layout).
  static bool TakesPart(const GameObject& object);

  static void Add(LayoutController& controller);
  static void Remove(LayoutController& controller);

private:
  static bool NeedsLayout(const LayoutController& controller);
  static bool ChildrenChanged(const Transform& parent, const std::vector<LayoutController::ChildMark>& seen,
                              uint64_t since);
  static void Remember(LayoutController& controller);
};

}  // namespace engine
