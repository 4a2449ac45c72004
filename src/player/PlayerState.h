#pragma once
// PlayerState: one frame's snapshot of the player's pose, as the clones
// replay it. Only the right limbs are kept; a clone rebuilds the left ones by
// mirroring about the run's centre line.
//
// PlayerStateQueue: the first-in-first-out queue of snapshots a clone owns.
// A ring over recycled slots: once it has held the clone's lag it takes and
// gives states without touching the heap (triggers are short names that
// fit in a string's own storage).

#include <cstddef>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

struct PlayerState {
  Vector3 m_Position{0.0f};  // the body, in world space
  Quaternion m_Rotation = Rot::Identity;
  Vector3 m_FootTargetPos{0.0f};  // right foot IK target
  Vector3 m_FootPolePos{0.0f};    // right knee pole
  bool m_HasHandIK = false;       // the right hand solver was on: a hand grab
  Vector3 m_HandTargetPos{0.0f};
  Vector3 m_HandPolePos{0.0f};
  bool m_HasAnimTrigger = false;  // a trigger was set on the player in that frame
  std::string m_AnimTrigger;
};

class PlayerStateQueue {
public:
  explicit PlayerStateQueue(size_t capacity = c_StartCapacity);

  bool IsEmpty() const { return m_Count == 0; }
  size_t Count() const { return m_Count; }
  size_t Capacity() const { return m_Slots.size(); }

  // Copies the state into the next free slot; grows (doubling) only when full.
  void Enqueue(const PlayerState& state);
  // The oldest state; only while not empty.
  const PlayerState& Front() const { return m_Slots[m_Head]; }
  void Dequeue();
  void Clear();

private:
  // About a second of lag at 60 frames per second before the first growth.
  static constexpr size_t c_StartCapacity = 64;

  void Grow();

  std::vector<PlayerState> m_Slots;
  size_t m_Head = 0;
  size_t m_Count = 0;
};

}  // namespace straddle
