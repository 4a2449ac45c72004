#pragma once
// RideTile: one of the two small platforms a ride carries the player on, one
// under each foot. The element moves it with the foot every frame; when the
// ride is lost it falls.
//
//   UpdatePos(x, y, z)   world position (x, base y + y, z), where the base y
//                        is the platform's local y at creation
//   Die()                the body turns dynamic and falls under gravity
//
// Kinematic from creation until Die; a platform that fell stays dynamic.

#include "engine/Component.h"
#include "framework/Straddle.h"

namespace engine {
class Rigidbody;
}

namespace straddle {

class RideTile : public Component {
public:
  void Describe(Fields& fields) override;
  void Awake() override;

  void UpdatePos(float xPos, float yPos, float zPos);
  void Die();

  // While the player jumps onto a ride, its two platforms slide across to
  // stay under the feet: the right one at the right foot's x, the left one
  // mirrored. Only x changes.
  static void FollowFeet(RideTile& left, RideTile& right, float rightFootX);

  // --- Authored ---
  Rigidbody* m_Rigidbody = nullptr;

  // --- Set at creation ---
  float m_BaseY = 0.0f;
};

}  // namespace straddle
