#pragma once
// IPlayerBody: the player character as the folders below the player see it
// (the camera, the speed lines, the magnet's pickups): the component on its
// root, which moves with it.
//
//   IPlayerBody::Current()  the scene's character, if any
//   onReplaced              raised by the level after it has replaced the
//                           character, with the new one (none when the
//                           new object carries no character)

#include "engine/Component.h"
#include "engine/Event.h"
#include "framework/SceneInterface.h"

namespace straddle {

class IPlayerBody : public SceneInterface<IPlayerBody> {
public:
  static inline Event<IPlayerBody*> onReplaced;

  virtual Component& Body() = 0;
};

}  // namespace straddle
