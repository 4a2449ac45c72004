#pragma once
// PerlinNoise: smooth 2D gradient noise for terrain heights.
//
//   PerlinNoise(x, y)   about 0.5 on average, within [0, 1]; exactly 0.5 on the
//                       integer lattice; repeats every 256 units on each axis

namespace tools {

float PerlinNoise(float x, float y);

}  // namespace tools
