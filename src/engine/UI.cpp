#include "engine/UI.h"

namespace engine {

void UISystem::ProcessInput(World& _World) { (void)_World; }

}  // namespace engine
