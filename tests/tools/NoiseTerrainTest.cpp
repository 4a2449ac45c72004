// Perlin noise and the terrains raised by it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TerrainTestSupport.h"
#include "tools/PerlinNoise.h"
#include "tools/TerrainGenerator.h"

namespace {

using tools::PerlinNoise;
using tools::TerrainGenerator;
using tools::Vector2;
using tools::Vector3;

// Samples the noise function directly, then through whole generated terrains. The noise is probed
// at integer points and along one slanted line for range, smoothness and spread. The terrain test
// builds meshes that differ only in their seed, so comparing vertices shows the seed's effect
// alone.
TEST(PerlinNoise, IsHalfOnTheLatticeAndSmoothBetween) {
  float low = 1.0f;
  float high = 0.0f;
  for (int i = -50; i <= 50; ++i) EXPECT_EQ(PerlinNoise(static_cast<float>(i), static_cast<float>(-3 * i)), 0.5f);
  for (float x = -20.0f; x < 20.0f; x += 0.037f) {
    const float y = 0.61f * x + 0.3f;
    const float value = PerlinNoise(x, y);
    ASSERT_GE(value, 0.0f);
    ASSERT_LE(value, 1.0f);
    // Its slope is bounded, so a small step moves it a little.
    EXPECT_LT(std::abs(PerlinNoise(x + 0.001f, y) - value), 0.01f);
    low = std::min(low, value);
    high = std::max(high, value);
  }
  // Without these two bounds, a function that returned 0.5 everywhere would pass each check above.
  EXPECT_LT(low, 0.3f);
  EXPECT_GT(high, 0.7f);
}

TEST(NoiseTerrain, TheSeedPicksTheTerrainAndHeightsStayWithinRange) {
  const auto generate = [](float seed) {
    std::vector<Vector3> firstRegion;
    return TerrainGenerator::Generate(Vector2(8.0f, 8.0f), 1.0f, std::numeric_limits<float>::lowest(), 4.0f, 0.3f, seed,
                                      firstRegion);
  };
  const tools::Mesh a = generate(1.5f);
  EXPECT_EQ(a.m_Vertices, generate(1.5f).m_Vertices);
  EXPECT_NE(a.m_Vertices, generate(7.25f).m_Vertices);
  // The upper bound repeats the 4.0f passed to Generate above, so the two must change together.
  for (const Vector3& v : a.m_Vertices) {
    EXPECT_GE(v.y, 0.0f);
    EXPECT_LE(v.y, 4.0f);
  }
  EXPECT_EQ(a.m_Name, "Terrain");
  EXPECT_EQ(a.m_Normals.size(), a.m_Vertices.size());
}

}  // namespace
