#pragma once
// The records of an input recording.
//
//   ETouchState           which touch event a snapshot holds
//   InputSnapshot         one event: its time since the recording began and
//                         the pointer position in pixels when it happened
//   InputSnapshotsList    the ordered events, as they are stored

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "framework/Straddle.h"

namespace straddle {

enum class ETouchState : int32_t { TouchDown = 0, Touch = 1, TouchUp = 2 };

struct InputSnapshot {
  float m_TimeFrame = 0.0f;  // seconds since the recording began
  ETouchState m_TouchState = ETouchState::TouchDown;
  Vector2 m_TouchPosition{0.0f};  // pixels, x right, y up

  bool operator==(const InputSnapshot& other) const {
    return m_TimeFrame == other.m_TimeFrame && m_TouchState == other.m_TouchState &&
           m_TouchPosition.x == other.m_TouchPosition.x && m_TouchPosition.y == other.m_TouchPosition.y;
  }
};

struct InputSnapshotsList {
  std::vector<InputSnapshot> m_InputSnapShots;
};

}  // namespace straddle
