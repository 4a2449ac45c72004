/*
 * Only registers RectMask, which adds no members to Component.
 */
#include "engine/RectMask.h"

#include "engine/ComponentRegistry.h"

namespace engine {

STRADDLE_COMPONENT(RectMask);

}  // namespace engine
