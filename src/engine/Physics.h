#pragma once
// Physics: collision queries and simple bodies (being written).

namespace engine {

class World;

class PhysicsScene {
public:
  // The frame loop's physics step: bodies move, trigger contacts are reported.
  static void Step(World& _World, float _DeltaTime);
};

}  // namespace engine
