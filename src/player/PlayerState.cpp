#include "player/PlayerState.h"

#include <utility>

namespace straddle {

PlayerStateQueue::PlayerStateQueue(size_t capacity) : m_Slots(capacity > 0 ? capacity : 1) {}

void PlayerStateQueue::Enqueue(const PlayerState& state) {
  if (m_Count == m_Slots.size()) Grow();
  m_Slots[(m_Head + m_Count) % m_Slots.size()] = state;
  ++m_Count;
}

void PlayerStateQueue::Dequeue() {
  if (m_Count == 0) return;
  m_Head = (m_Head + 1) % m_Slots.size();
  --m_Count;
}

void PlayerStateQueue::Clear() {
  m_Head = 0;
  m_Count = 0;
}

// The states are moved over in queue order, so the oldest lands in slot 0.
void PlayerStateQueue::Grow() {
  std::vector<PlayerState> slots(m_Slots.size() * 2);
  for (size_t i = 0; i < m_Count; ++i) slots[i] = std::move(m_Slots[(m_Head + i) % m_Slots.size()]);
  m_Slots = std::move(slots);
  m_Head = 0;
}

}  // namespace straddle
