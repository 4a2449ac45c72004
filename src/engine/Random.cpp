#include "engine/Random.h"

#include <chrono>

namespace engine {

namespace {

// Spreads one seed over four words (the Mersenne Twister's initialisation
// step). Each word is the previous one times an odd constant plus one, so the
// state can never be all zero, which would make xorshift return zeros forever.
Random::State StateFromSeed(std::uint32_t seed) {
  constexpr std::uint32_t c_Spread = 1812433253u;
  Random::State state{};
  state.s[0] = seed;
  for (int i = 1; i < 4; ++i) state.s[i] = state.s[i - 1] * c_Spread + 1u;
  return state;
}

// Largest 23-bit value: every integer up to it is exact in a float, so the
// mapping to [0, 1] is exact and hits both 0 and 1.
constexpr std::uint32_t c_FloatSteps = (1u << 23) - 1u;

}  // namespace

// A fixed start so draws made before anyone seeds are still repeatable.
Random::State Random::s_State = StateFromSeed(0);

void Random::InitState(int seed) { s_State = StateFromSeed(static_cast<std::uint32_t>(seed)); }

void Random::InitFromTickCount() {
  auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  s_State = StateFromSeed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

std::uint32_t Random::NextBits() {
  std::uint32_t* s = s_State.s;
  std::uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = s[3] ^ (s[3] >> 19) ^ t ^ (t >> 8);
  return s[3];
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span of any two ints fits 32 unsigned bits. Scale a draw into it by a
  // 64-bit multiply, redrawing the few low values that would favour some
  // results (Lemire's method): unbiased, and the same on every platform.
  auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  std::uint32_t rejectBelow = (0u - span) % span;
  std::uint64_t scaled = 0;
  do {
    scaled = static_cast<std::uint64_t>(NextBits()) * span;
  } while (static_cast<std::uint32_t>(scaled) < rejectBelow);
  return static_cast<int>(min + static_cast<std::int64_t>(scaled >> 32));
}

float Random::Range(float min, float max) {
  float lo = min < max ? min : max;
  float hi = min < max ? max : min;
  float t = Value();
  // This form lands exactly on both bounds at t = 0 and t = 1; the clamp
  // keeps float rounding in between from stepping past them.
  float v = lo * (1.0f - t) + hi * t;
  return v < lo ? lo : (v > hi ? hi : v);
}

float Random::Value() {
  // The top 23 bits are the best mixed ones of xorshift.
  return static_cast<float>(NextBits() >> 9) / static_cast<float>(c_FloatSteps);
}

Random::State Random::GetState() { return s_State; }

void Random::SetState(const State& state) {
  // An all-zero state (a default-made State) would draw zeros forever.
  bool allZero = (state.s[0] | state.s[1] | state.s[2] | state.s[3]) == 0u;
  s_State = allZero ? StateFromSeed(0) : state;
}

}  // namespace engine
