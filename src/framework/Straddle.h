#pragma once
// The game's namespace. Game code speaks the engine's vocabulary (Vector3,
// Component, Time, ...) unqualified, so the engine is brought into it once here.

namespace engine {}

namespace straddle {
using namespace engine;
}  // namespace straddle
