#pragma once
// IElementQueue: the level's elements in the order the player takes them;
// the level manager implements it.
//
//   GoToNextElement()   the next element, taken out of the queue; none once
//                       the level is used up
//   QueuedElement(i)    the i-th element still queued, left in place; none
//                       past the end
//   GetEndPos()         where the final jump lands
//   PassTutoElement()   a tutorial landing on the target: true when the
//                       tutorial is won
//   FailTutoElement()   a tutorial landing off the target

#include <cstddef>

#include "engine/Math.h"
#include "framework/SceneInterface.h"

namespace straddle {

class PlayableElement;

class IElementQueue : public SceneInterface<IElementQueue> {
public:
  virtual PlayableElement* GoToNextElement() = 0;
  virtual PlayableElement* QueuedElement(size_t index) const = 0;
  virtual Vector3 GetEndPos() = 0;
  virtual bool PassTutoElement() = 0;
  virtual void FailTutoElement() = 0;
};

}  // namespace straddle
