#pragma once
// PatternElement_MegaJump: a spring that throws the player, with a full
// forward flip, to a far row of jump tiles.
//
//   Play(player)        one automatic jump onto the spring (the element's position)
//   OnJumpEnded         the spring landing: a right foot off the spring kills
//                       the player (unless a second life absorbs it); otherwise,
//                       or once absorbed, the spring fires and throws the
//                       player to m_TargetTr, turning it through 360 degrees,
//                       with the speed lines on until the far landing
//   OnMegaJumpEnded     the far landing, judged as on a jump-tile row: a miss
//                       kills (or is absorbed), then every far tile bounces and
//                       the player moves on
//   Pass()              the far tiles are passed, in order; no sound, no
//                       haptic, and the spring is left as it is

#include <vector>

#include "elements/PatternElement.h"
#include "engine/Math.h"

namespace straddle {

class JumpTile;
class Speedlines;
class SpringTile;

class PatternElement_MegaJump : public PatternElement {
public:
  // One full forward turn during the thrown jump.
  static constexpr float c_FlipRotation = 360.0f;

  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  void Pass() override;
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  void OnMegaJumpEnded(Vector3 footPos, float jumpHeight);
  // Before the spring: its middle; from the thrown jump's apex: the middle of
  // the far tile nearest the right foot. With miss, beyond the outer edge of
  // either. Nothing while the body turns.
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Authored ---
  SpringTile* m_SpringTile = nullptr;
  Transform* m_TargetTr = nullptr;  // where the thrown jump lands
  std::vector<JumpTile*> m_Tiles;   // the far row, in order

  // --- Found at creation ---
  Speedlines* m_Speedlines = nullptr;

private:
  bool FarRowHolds(float footX) const;
};

}  // namespace straddle
