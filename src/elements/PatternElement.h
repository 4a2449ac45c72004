#pragma once
// PatternElement: the base of every level element (a row of jump tiles, a
// rail, a ride, the end mini-game...).
//
// The level keeps its elements in a queue in traversal order. The player
// takes them one at a time:
//   Play(player)   the element takes over and starts the player's first
//                  movement towards it; it continues from that movement's
//                  completion callback and hands the player on with
//                  player->GoToNextElement() when it is done
//   Pass()         the player has left the element behind: repaint what was
//                  passed, stop looping effects; never moves the player
//
// Idle from creation until Play, active until it hands the player on,
// passed after Pass. An element is played at most once per level.

#include "player/PlayableElement.h"

namespace straddle {

class Player;
class SoundManager;
class VibrationManager;

class PatternElement : public PlayableElement {
public:
  // Caches the scene's sound and haptics managers. Kinds that override the
  // creation step run this one first.
  void Awake() override;
  void Update() override {}
  void LateUpdate() override {}

  // The base only remembers the player.
  void Play(Player* player) override;
  void Pass() override;

  // For the bot of headless runs and demos: the world x the right foot should
  // be steered to now to get through this element (or, with miss, to fail
  // it). False when the element needs no steering at this moment.
  virtual bool BotFootTarget(const Player& player, bool miss, float& footX) const;

  // The player this element drives; not owned. Null until played, and kept
  // after the element is passed.
  Player* m_Player = nullptr;
  // The scene's one instances, cached at creation; not owned. Null in a scene
  // without them, where the element plays silently.
  SoundManager* m_SoundManager = nullptr;
  VibrationManager* m_VibrationManager = nullptr;
};

}  // namespace straddle
