#pragma once
// Random: the one shared, seedable random generator of the game.
//
//   Random::InitState(seed)      reseed: the same seed gives the same draws everywhere
//   Random::InitFromTickCount()  reseed from the clock when a run need not repeat
//   Random::Range(min, max)      int in [min, max); float with both bounds included
//   Random::Value()              float in [0, 1], both ends included
//   Random::GetState/SetState    draw on the side without shifting everyone else's draws
//
// Draws are xorshift128 with our own mapping to ints and floats, because the
// standard distributions give different numbers on different standard
// libraries and a seeded level must look the same on every phone.
// Not thread-safe: the game draws from its one game thread.

#include <cstdint>

namespace engine {

class Random {
public:
  static void InitState(int seed);
  static void InitFromTickCount();

  // Returns min when max <= min (an empty range has nothing else to give).
  static int Range(int min, int max);
  // The bounds may come in either order.
  static float Range(float min, float max);
  static float Value();

  struct State {
    std::uint32_t s[4];
    bool operator==(const State&) const = default;
  };
  static State GetState();
  static void SetState(const State& state);

private:
  static std::uint32_t NextBits();

  static State s_State;
};

}  // namespace engine
