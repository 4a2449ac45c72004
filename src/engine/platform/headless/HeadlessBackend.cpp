/*
 * Hands the scripted events to the queue in order, once each.
 */
#include "engine/platform/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::PollEvents(InputQueue& queue) {
  for (const InputEvent& e : m_Script) queue.Push(e);
  m_Script.clear();
}

}  // namespace engine
