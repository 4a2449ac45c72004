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

#include "engine/Component.h"

namespace engine {

class GameObject;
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
};

}  // namespace engine
