#include "services/Preload.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "services/QLBootstrapper.h"

namespace straddle {

STRADDLE_COMPONENT(Preload);
STRADDLE_COMPONENT(ForcePreload);

void Preload::Awake() { Time::SetTargetFrameRate(c_TargetFrameRate); }

// The publisher root (with its analytics) comes up once per app run, before
// the game scene; it survives every scene load after this one.
void Preload::Start() {
  QLBootstrapper::ExecuteQLManager();
  LoadGameScene();
}

// The world holds one scene at a time, so the game scene always replaces
// this one.
void Preload::LoadGameScene() { World::Current().LoadScene(c_GameSceneIndex); }

}  // namespace straddle
