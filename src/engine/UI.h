#pragma once
// UI: widget trees and their pointer events (being written).

namespace engine {

class World;

class UISystem {
public:
  // The frame loop's UI step: pointer events reach buttons and scroll views.
  static void ProcessInput(World& _World);
};

}  // namespace engine
