#include "framework/Preload.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace straddle {

STRADDLE_COMPONENT(Preload);
STRADDLE_COMPONENT(ForcePreload);

void Preload::Awake() { Time::SetTargetFrameRate(c_TargetFrameRate); }

// The world holds one scene at a time, so the game scene always replaces
// this one.
void Preload::Start() { World::Current().LoadScene(c_GameSceneIndex); }

}  // namespace straddle
