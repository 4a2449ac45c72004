#include "engine/Physics.h"

namespace engine {

void PhysicsScene::Step(World& _World, float _DeltaTime) {
  (void)_World;
  (void)_DeltaTime;
}

}  // namespace engine
