/*
 * Hands out elements from the front of a deque without owning them; an empty queue gives null.
 */
#include "level/ElementQueue.h"

#include "elements/PatternElement.h"

namespace straddle {

PatternElement* ElementQueue::GoToNextElement() {
  if (m_Elements.empty()) return nullptr;
  PatternElement* next = m_Elements.front();
  m_Elements.pop_front();
  return next;
}

PatternElement* ElementQueue::QueuedElement(size_t index) const {
  return index < m_Elements.size() ? m_Elements[index] : nullptr;
}

Vector3 ElementQueue::GetEndPos(bool isTuto) {
  // The tutorial branch removes a tile, so repeated calls give successive positions until m_EndPos
  // remains.
  if (!isTuto) return m_EndPos;
  PatternElement* next = GoToNextElement();
  return next ? next->GetTransform().Position() : m_EndPos;
}

}  // namespace straddle
