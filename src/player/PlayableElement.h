#pragma once
// PlayableElement: what the player asks of the element it stands on. Every
// element (the elements folder) derives from it.
//
//   Play(player)   the player has reached the element: it starts the
//                  movement that crosses it
//   Pass()         the player has moved on to the next one

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace straddle {

class Player;

class PlayableElement : public Component {
public:
  virtual void Play(Player* player) = 0;
  virtual void Pass() = 0;
};

}  // namespace straddle
