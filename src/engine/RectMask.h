#pragma once
// RectMask: clips everything below its object to its rectangle, for drawing
// and for the pointer. A scroll view's viewport carries one, so that items
// scrolled out of sight neither show nor catch taps.

#include "engine/Component.h"

namespace engine {

class RectMask : public Component {};

}  // namespace engine
