/*
 * Computes gradient noise without any state, so equal inputs give equal heights. PerlinNoise
 * splits a point into a lattice cell and an offset within it, Hash picks a gradient for each of
 * the cell's four corners, and Gradient weighs it by the distance from that corner. Lerp then
 * blends the four values, first along x and then along y, with weights eased by Fade.
 */
#include "tools/PerlinNoise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tools {

namespace {

// Ken Perlin's reference permutation; fixed so that a seed gives the same
// terrain on every machine.
constexpr std::array<unsigned char, 256> c_Permutation = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Both masks keep the lookups inside the table. They also wrap the neighbour of the last cell: xIn
// = 256 reads the same entry as 0, so the noise joins up where it repeats.
int Hash(int xIn, int yIn) {
  return c_Permutation[static_cast<unsigned>(c_Permutation[static_cast<unsigned>(xIn & 255)] + yIn) & 255];
}

// Quintic ease, so the noise has no creases at cell borders.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// One of eight gradients (the axes and the diagonals) dotted with the offset.
float Gradient(int hash, float xIn, float yIn) {
  switch (hash & 7) {
    case 0: return xIn + yIn;
    case 1: return -xIn + yIn;
    case 2: return xIn - yIn;
    case 3: return -xIn - yIn;
    case 4: return xIn;
    case 5: return -xIn;
    case 6: return yIn;
    default: return -yIn;
  }
}

}  // namespace

float PerlinNoise(float xIn, float yIn) {
  const float floorX = std::floor(xIn);
  const float floorY = std::floor(yIn);
  // The mask wraps negative cells too: -1 & 255 is 255. For xIn = -0.25 the cell is 255 and,
  // measured from the unmasked floor of -1, the offset is 0.75.
  const int cellX = static_cast<int>(static_cast<long long>(floorX) & 255);
  const int cellY = static_cast<int>(static_cast<long long>(floorY) & 255);
  const float x = xIn - floorX;
  const float y = yIn - floorY;
  const float u = Fade(x);
  const float v = Fade(y);
  // Each corner gets the offset from itself, hence x - 1 on the far side. On a lattice point the
  // offset and both weights are 0, which leaves the raw value 0 and the result 0.5.
  const float near = Lerp(Gradient(Hash(cellX, cellY), x, y), Gradient(Hash(cellX + 1, cellY), x - 1.0f, y), u);
  const float far =
      Lerp(Gradient(Hash(cellX, cellY + 1), x, y - 1.0f), Gradient(Hash(cellX + 1, cellY + 1), x - 1.0f, y - 1.0f), u);
  // The diagonal gradients bound the raw value by 1 in magnitude.
  return std::clamp(0.5f + 0.5f * Lerp(near, far, v), 0.0f, 1.0f);
}

}  // namespace tools
