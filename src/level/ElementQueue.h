#pragma once
// ElementQueue: the level's elements in the order the player takes them, and
// where the final jump lands once they are used up. The generator fills it;
// the level manager hands it to the player as the scene's IElementQueue.

#include <cstddef>
#include <deque>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

class PatternElement;

class ElementQueue {
public:
  // The next element, taken out of the queue; none once the level is used up.
  PatternElement* GoToNextElement();
  PatternElement* QueuedElement(size_t index) const;
  // Where the final jump lands; on the tutorial's open-ended row the next
  // queued tile, taken out of the queue.
  Vector3 GetEndPos(bool isTuto);

  std::deque<PatternElement*> m_Elements;
  Vector3 m_EndPos{0.0f};
};

}  // namespace straddle
