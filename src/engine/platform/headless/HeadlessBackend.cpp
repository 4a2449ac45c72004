/*
 * Moves the scripted events into the queue in order, delivering each one once.
 */
#include "engine/platform/headless/HeadlessBackend.h"

namespace engine {

void HeadlessBackend::PollEvents(InputQueue& _Queue) {
  for (const InputEvent& e : m_Script) _Queue.Push(e);
  m_Script.clear();
}

}  // namespace engine
