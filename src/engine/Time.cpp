/*
 * Advances the shared frame clock, counting a negative delta as zero and applying the time scale
 * to game time only.
 */
#include "engine/Time.h"

namespace engine {

TimeState Time::s_State{};

void Time::BeginFrame(double unscaledDelta) {
  double delta = unscaledDelta < 0.0 ? 0.0 : unscaledDelta;
  s_State.unscaledDeltaTime = delta;
  s_State.deltaTime = delta * s_State.timeScale;
  s_State.realTime += delta;
  s_State.time += s_State.deltaTime;
  ++s_State.frameCount;
}

void Time::Reset() { s_State = TimeState{}; }

}  // namespace engine
