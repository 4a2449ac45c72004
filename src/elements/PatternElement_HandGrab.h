#pragma once
// PatternElement_HandGrab: an overhead rail. The player leaps up to the
// path's start, hangs from it by both hands, is carried along it to its end,
// lets go and moves on. Nothing here can be failed: a hand grab never calls
// the player's Die.
//
//   Play(player)      the leap (JumpHandGrab) up to the path, the hands
//                     m_HandOffset to either side of its start point
//   OnJumpEnded       the hands hold: the speed lines start, and the ride
//                     along the path (MoveHandGrab) with input on, so the
//                     finger sets the stance while hanging
//   OnMove(p)         every frame of the ride, with the point the hands hang
//                     from; nothing here, the zipline and the pendulum use it
//   OnMoveEnded       the end of the path: the renderers without a boundary
//                     take the passed-tile colours (PassedLook; only the
//                     zipline moves boundaries), the player lets go, turns back to
//                     face forward (FinishHandGrab) and goes on to the next
//                     element at once
//   Pass()            the speed lines stop
//
// The path is authored in the element's own space and played in world space
// (GetWorldPath). Its ups default to the element's right: the path's normal
// is cross(direction, up), so a path running forward then has its normal
// pointing up, and the player hangs under it.
//
// The path's renderers are sorted at creation: those with a ProgressiveColor
// show the progress through their "_ZPosition" boundary (only the zipline
// moves it); the others are the ones repainted when the ride ends.

#include <vector>

#include "elements/PassedLook.h"
#include "elements/PatternElement.h"
#include "engine/Math.h"
#include "engine/Path.h"

namespace engine {
class Renderer;
}

namespace straddle {

class Speedlines;

class PatternElement_HandGrab : public PatternElement {
public:
  // The authored curve: points (at least two) in the element's space, and
  // optionally one up per point (the element's right when absent).
  struct AuthoredPath {
    std::vector<Vector3> m_Points;
    std::vector<Vector3> m_Ups;
    void Describe(Fields& fields);
  };

  void Describe(Fields& fields) override;
  void Awake() override;

  void Play(Player* player) override;
  void Pass() override;
  void OnJumpEnded(Vector3 footPos, float jumpHeight);
  virtual void OnMove(Vector3 pos);
  virtual void OnMoveEnded(Vector3 footPos);

  // m_Path in world space, as the element stands now.
  Path GetWorldPath() const;

  // The ride needs no steering, so the bot already sets the stance for the
  // first element after the hand grabs ahead (the landing after the ride).
  bool BotFootTarget(const Player& player, bool miss, float& footX) const override;

  // --- Authored ---
  float m_HandOffset = 0.0f;  // each hand, left and right of the path's start point
  float m_JumpSpeed = 0.0f;   // forward speed of the leap, units per second; above 0
  AuthoredPath m_Path;
  std::vector<Renderer*> m_PathRenderers;

  // --- Built at creation ---
  PassedLook m_PassedLook;  // of m_PathRenderers, in its order
  // The scene's speed lines, cached at creation; a scene may have none.
  Speedlines* m_Speedlines = nullptr;

protected:
  // The path of the current play, built when it starts.
  Path m_WorldPath;
};

}  // namespace straddle
