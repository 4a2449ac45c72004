// The built-in shapes: their sizes, and triangles that face outwards (what
// back-face culling keeps). OBJ parsing: the forms the terrain tool and other
// exporters write, and the lines it refuses.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/gles/MeshData.h"

using namespace engine;
using namespace engine::gles;

namespace {

// Calls the mesh builders directly and checks the returned vertices and indices, with no window or
// GPU in play. Built-in shapes are requested by name, measured through their bounding box and then
// walked triangle by triangle. OBJ text goes through ParseObj, which hands back either a mesh or a
// falsy result with a message in the caller's string. The tests share no state, so they can run in
// any order.
struct Bounds {
  Vector3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const MeshData& mesh) {
  Bounds b;
  for (const MeshVertex& v : mesh.vertices) {
    b.min = glm::min(b.min, v.position);
    b.max = glm::max(b.max, v.position);
  }
  return b;
}

TEST(MeshDataTest, BuiltInShapesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    const char* name;
    Vector3 half;  // half extents about the origin
    bool closed;
    float bottom = 0.0f;  // the lowest y when the shape does not sit about the origin
    float top = 0.0f;
  } cases[] = {
      {"box", {0.5f, 0.5f, 0.5f}, true},     {"tile", {0.5f, 0.0f, 0.5f}, true, 0.0f, 0.12f},
      {"sphere", {0.5f, 0.5f, 0.5f}, true},  {"cylinder", {0.5f, 1.0f, 0.5f}, true},
      {"capsule", {0.5f, 1.0f, 0.5f}, true}, {"ring", {0.5f, 0.0f, 0.5f}, false},
      {"quad", {0.5f, 0.5f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = BuildProceduralMesh(c.name);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(IsProceduralMesh(c.name));
    EXPECT_EQ(mesh->doubleSided, !c.closed);
    ASSERT_GT(mesh->TriangleCount(), 0);
    const Bounds b = BoundsOf(*mesh);
    for (int k = 0; k < 3; ++k) {
      const bool resting = k == 1 && c.top > 0.0f;
      EXPECT_NEAR(b.max[k], resting ? c.top : c.half[k], 1e-3f);
      EXPECT_NEAR(b.min[k], resting ? c.bottom : -c.half[k], 1e-3f);
    }
    if (!c.closed) continue;
    // Outward: every non-degenerate face points away from the centre.
    int inward = 0;
    for (size_t i = 0; i < mesh->indices.size(); i += 3) {
      const Vector3 a = mesh->vertices[mesh->indices[i]].position;
      const Vector3 p = mesh->vertices[mesh->indices[i + 1]].position;
      const Vector3 q = mesh->vertices[mesh->indices[i + 2]].position;
      const Vector3 face = glm::cross(p - a, q - a);
      if (glm::length(face) < 1e-7f) continue;
      inward += glm::dot(face, (a + p + q) / 3.0f) < 0.0f;
    }
    EXPECT_EQ(inward, 0);
  }
  EXPECT_FALSE(BuildProceduralMesh("heart"));
  EXPECT_FALSE(IsProceduralMesh("terrain/mountains"));
}

TEST(MeshDataTest, TheTileRoundsItsEdgesButKeepsItsFaces) {
  auto tile = BuildProceduralMesh("tile");
  ASSERT_TRUE(tile);
  for (const MeshVertex& v : tile->vertices) {
    // A corner point of the plain slab is cut off by the rounding.
    const Vector3 corner(0.5f, v.position.y > 0.06f ? 0.12f : 0.0f, 0.5f);
    // Taking absolute values folds all four vertical edges onto the one at x = z = 0.5, so a
    // single corner per height is enough to compare with.
    EXPECT_GT(glm::length(glm::abs(v.position) - corner), 0.005f);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
}

// The flat pieces laid on a tile (the landing outline, the tutorial's marks,
// the footstep markers 0.1 over where the feet land: the collider's top)
// lie over the rounded top the tile is drawn with, not inside it; the box
// under the cap does not stick out around it.
TEST(MeshDataTest, FlatMarksOnTheAuthoredTilesLieOverTheTilesTop) {
  const float capTop = BoundsOf(*BuildProceduralMesh("tile")).max.y;
  for (const char* name : {"Tile", "TileMove", "TileNarrow", "TileWide", "TutoTile"}) {
    std::ifstream file(std::string(STRADDLE_ASSET_ROOT) + "/Elements/" + name + ".json");
    const nlohmann::json tile = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(tile.is_object()) << name;
    float top = -1.0f, bottom = 0.0f;
    float landing = -1.0f;
    std::vector<std::pair<std::string, float>> marks;
    for (const nlohmann::json& child : tile["children"]) {
      const std::string part = child["name"];
      const float y = child.value("position", nlohmann::json::array({0, 0, 0}))[1].get<float>();
      if (part == "Top") {
        top = y + capTop * child.value("scale", nlohmann::json::array({1, 1, 1}))[1].get<float>();
        bottom = y;
      }
      if (part == "Body") landing = y + 0.5f * child["scale"][1].get<float>();
      if (part == "Outline" || part == "LeftSign" || part == "RightSign") marks.emplace_back(part, y);
    }
    ASSERT_GT(top, 0.0f) << name;
    ASSERT_FALSE(marks.empty()) << name;
    marks.emplace_back("footstep", landing + 0.1f);
    // The body's sharp top edge ends inside the cap's straight sides, not
    // under its rounded bottom edge, where it would show as a thin rim.
    EXPECT_GT(landing, bottom + 0.02f) << name;
    EXPECT_LT(landing, top - 0.02f) << name;
    for (const auto& [part, y] : marks) EXPECT_GT(y, top) << name << "/" << part;
  }
}

TEST(MeshDataTest, ObjFacesFanOutAndShareCorners) {
  std::string error;
  auto mesh = ParseObj(
      "# a unit square as one polygon, then a triangle with negative indices\n"
      "o Square\r\n"
      "v 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\n"
      "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
      "vn 0 1 0\n"
      "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
      "f -4/-4/-1 -2/-2/-1 -1/-1/-1\n",
      error);
  ASSERT_TRUE(mesh) << error;
  // The four-cornered polygon fans into two triangles and the last face adds one. Negative indices
  // count back from the newest entry: with four positions, -4, -2 and -1 mean 1, 3 and 4, which
  // repeat corners already stored.
  EXPECT_EQ(mesh->TriangleCount(), 3);
  EXPECT_EQ(mesh->vertices.size(), 4u) << "the same v/vt/vn corner is one vertex";
  EXPECT_TRUE(mesh->doubleSided);
  EXPECT_EQ(mesh->vertices[2].uv, Vector2(1, 1));
  EXPECT_EQ(mesh->vertices[0].normal, Vector3(0, 1, 0));
}

TEST(MeshDataTest, ObjCornersWithoutNormalsGetTheirFacesNormals) {
  std::string error;
  auto mesh = ParseObj("v 0 0 0\nv 0 0 1\nv 1 0 0\nf 1 2 3\n", error);
  ASSERT_TRUE(mesh) << error;
  // The face lies in the y = 0 plane, so its normal is vertical; the absolute value accepts either
  // sign.
  for (const MeshVertex& v : mesh->vertices) EXPECT_NEAR(std::abs(v.normal.y), 1.0f, 1e-5f);
}

// Messages are compared in full, line number included. Index 3 fails with two positions defined,
// and index 0 fails because OBJ counts from 1. A missing face belongs to no line, so that message
// carries no number.
TEST(MeshDataTest, ObjErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "line 3: bad face index"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2\n", "line 4: a face needs three corners"},
      {"v 0 zero 0\n", "line 1: expected three coordinates"},
      {"v 0 0 0\nf 0 1 1\n", "line 2: bad face index"},
      {"# nothing but a comment\n", "no faces"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseObj(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

}  // namespace
