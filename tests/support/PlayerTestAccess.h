#pragma once
// The player's run-time state, for tests that set a situation up directly (a
// stance, the element being played, a bonus already granted) or read back
// what the player keeps to itself. Play itself goes through Player's own
// functions; only a test reaches in here.

#include <string>
#include <vector>

#include "player/Player.h"

namespace straddle {

struct PlayerTestAccess {
  // Set up as a test needs them.
  static float& FootOffset(Player& player) { return player.m_FootOffset; }
  static bool& IsInputting(Player& player) { return player.m_IsInputting; }
  static Ref<PlayableElement>& CurrentElement(Player& player) { return player.m_CurrentElement; }
  static bool& HasExtraLife(Player& player) { return player.m_HasExtraLife; }
  static bool& HasBigShoes(Player& player) { return player.m_HasBigShoes; }

  // Read back.
  static bool OnExtraLife(const Player& player) { return player.m_OnExtraLife; }
  static const Ref<ExtraLife>& ExtraLifeMarker(const Player& player) { return player.m_ExtraLife; }
  static bool HasClone(const Player& player) { return player.m_HasClone; }
  static const std::vector<Ref<PlayerClone>>& Clones(const Player& player) { return player.m_Clones; }
  static const std::string& LastAnimTrigger(const Player& player) { return player.m_LastAnimTrigger; }
  static float BaseFootY(const Player& player) { return player.m_BaseFootY; }
  static float BasePoleY(const Player& player) { return player.m_BasePoleY; }
  static float ScaleFactor(const Player& player) { return player.m_ScaleFactor; }
  static float CurrentLevelY(const Player& player) { return player.m_CurrentLevelY; }
  static Vector3 EndPos(const Player& player) { return player.m_EndPos; }
  static MainCamera* Camera(const Player& player) { return player.m_MainCamera; }
};

}  // namespace straddle
