// The grid that every terrain starts from.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tools/TerrainGenerator.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::SizeIs;
using tools::Mesh;
using tools::TerrainGenerator;
using tools::Vector2;
using tools::Vector3;

TEST(TerrainGrid, LaysVerticesColumnByColumnAndTwoTrianglesPerCell) {
  int gridX = 0;
  const Mesh mesh = TerrainGenerator::Generate(Vector2(1.0f, 2.0f), 1.0f, gridX);

  EXPECT_EQ(gridX, 1);
  EXPECT_EQ(mesh.m_Name, "Terrain");
  EXPECT_THAT(mesh.m_Vertices, ElementsAre(Vector3(-0.5f, 0, -1), Vector3(-0.5f, 0, 0), Vector3(-0.5f, 0, 1),
                                           Vector3(0.5f, 0, -1), Vector3(0.5f, 0, 0), Vector3(0.5f, 0, 1)));
  EXPECT_THAT(mesh.m_Uvs, ElementsAre(Vector2(-0.5f, -1), Vector2(-0.5f, 0), Vector2(-0.5f, 1), Vector2(0.5f, -1),
                                      Vector2(0.5f, 0), Vector2(0.5f, 1)));
  // Cell c owns triangles 2c (left and near sides) and 2c + 1 (far and right sides).
  EXPECT_THAT(mesh.m_Triangles, ElementsAreArray({0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4}));
  EXPECT_THAT(mesh.m_Normals, ElementsAre(Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 1, 0), Vector3(0, 1, 0),
                                          Vector3(0, 1, 0), Vector3(0, 1, 0)));
}

TEST(TerrainGrid, SizeNotAMultipleOfTheDistanceGrowsOnThePositiveSides) {
  int gridX = 0;
  const Mesh mesh = TerrainGenerator::Generate(Vector2(3.5f, 2.25f), 1.0f, gridX);

  EXPECT_EQ(gridX, 4);  // 3.5 cells round up to 4, 2.25 to 3
  ASSERT_THAT(mesh.m_Vertices, SizeIs(5 * 4));
  EXPECT_EQ(mesh.m_Vertices.front(), Vector3(-1.75f, 0.0f, -1.125f));
  EXPECT_EQ(mesh.m_Vertices.back(), Vector3(2.25f, 0.0f, 1.875f));
  EXPECT_EQ(mesh.TriangleCount(), 4u * 3u * 2u);
}

TEST(TerrainGrid, WithoutGridXAlsoHasBoundsAndTangents) {
  const Mesh mesh = TerrainGenerator::Generate(Vector2(4.0f, 2.0f), 0.5f);

  EXPECT_EQ(mesh.m_Bounds.m_Center, Vector3(0.0f));
  EXPECT_EQ(mesh.m_Bounds.m_Extents, Vector3(2.0f, 0.0f, 1.0f));
  ASSERT_THAT(mesh.m_Tangents, SizeIs(mesh.m_Vertices.size()));
  // u runs along x, so the tangent does; v runs along z, which is
  // cross(normal, tangent) * w with w = -1.
  EXPECT_EQ(mesh.m_Tangents.front(), tools::Vector4(1, 0, 0, -1));
}

TEST(TerrainGrid, RejectsAVertexDistanceThatIsNotPositive) {
  int gridX = 0;
  EXPECT_THROW(TerrainGenerator::Generate(Vector2(4.0f, 4.0f), 0.0f, gridX), std::invalid_argument);
  EXPECT_THROW(TerrainGenerator::Generate(Vector2(4.0f, 4.0f), -1.0f, gridX), std::invalid_argument);
}

}  // namespace
