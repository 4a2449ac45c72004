#pragma once
// Currency: one pickup along the track. The level manager creates it from
// the normal or the golden template and starts it with Play.
//
//   Play(isMagnet)     starts the bob; isMagnet: the "Magnet" bonus was on
//   Collect()          credits m_Value through the level manager, leaves the
//                      collect effect where the pickup was and destroys it;
//                      a pickup is credited once. The effect is one of the
//                      level's copies made with the pickups (EffectPool), so
//                      collecting creates no objects
//
// The bob moves the model between m_MoveHeightRange.x and .y above its rest
// position, one half every m_MoveDuration seconds, and spins it about its up
// axis. With the magnet, in GAME, a pickup whose z is less than the player's
// z + c_MagnetDistance flies to a point just ahead of the player, shrinking,
// and is collected when it arrives; while it flies its collider is off, so
// the feet cannot take it too, and it sheds a MagnetCircle every
// c_CircleInterval seconds. The test is on z alone: pickups across the track,
// and those already passed, fly as well.
//
// The pickup's object lies on the "Currency" layer, where the feet look for
// pickups (FootHit).

#include <memory>

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "framework/Straddle.h"

namespace engine {
class Collider;
class Template;
class Transform;
}  // namespace engine

namespace straddle {

class EffectPool;
class FSMManager;

class Currency : public Component {
public:
  static constexpr float c_MagnetDistance = 15.0f;  // ahead of the player, along z
  static constexpr float c_MagnetHeight = 5.0f;     // world height the flight ends at
  static constexpr float c_MagnetAhead = 1.0f;      // how far ahead of the player it ends
  static constexpr float c_MagnetEndScale = 0.25f;  // of the pickup's size
  static constexpr float c_CircleInterval = 0.25f;  // seconds between rings in flight

  void Describe(Fields& fields) override;
  void Awake() override;
  void Update() override;

  void Play(bool isMagnet);
  bool HasBeenHit() const { return m_HasBeenHit; }
  void Collect();

  // --- Authored ---
  Transform* m_ModelTr = nullptr;                  // the visible model, a child
  std::shared_ptr<const Template> m_Effect;        // created where the pickup is collected
  Collider* m_Collider = nullptr;                  // the contact volume
  std::shared_ptr<const Template> m_MagnetCircle;  // a MagnetCircle
  int m_Value = 1;
  float m_MoveRotSpeed = 0.0f;      // degrees per second
  float m_MoveDuration = 1.0f;      // seconds per half bob; above 0
  AnimationCurve m_MoveCurve;       // over [0, 1]
  Vector2 m_MoveHeightRange{0.0f};  // low (x) and high (y) above the rest position
  float m_MagnetDuration = 1.0f;    // seconds of the flight; above 0
  AnimationCurve m_MagnetCurve;     // over [0, 1]
  Vector3 m_BaseLocalPos{0.0f};     // the model's rest position

  // --- Run time ---
  FSMManager* m_FSMManager = nullptr;
  Ref<EffectPool> m_EffectPool;  // the level's copies of m_Effect
  bool m_HasBeenHit = false;
  bool m_IsMagnet = false;
  bool m_IsMagneted = false;

private:
  // Whether the pull starts this frame.
  bool ShouldStartMagnet() const;
  void StartMagnet();
  Routine MoveCoroutine();
  Routine MagnetCoroutine();
  Routine CreateCirclesCoroutine();
  // One half of the bob, from height from to to.
  void PlaceModel(float from, float to, float time);

  RoutineHandle m_Move;
};

}  // namespace straddle
