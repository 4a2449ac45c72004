// Height maps: reading PNGs and raising the grid by their grey levels.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>

#include "TerrainTestSupport.h"
#include "tools/TerrainGenerator.h"
#include "tools/Texture2D.h"

namespace {

using namespace terrain_test;
using ::testing::HasSubstr;
using tools::Color;
using tools::TerrainGenerator;
using tools::Texture2D;
using tools::Vector2;
using tools::Vector3;

constexpr float c_KeepAll = std::numeric_limits<float>::lowest();

std::vector<unsigned char> Rgba(std::initializer_list<std::array<unsigned char, 4>> pixels) {
  std::vector<unsigned char> bytes;
  for (const auto& p : pixels) bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

constexpr std::array<unsigned char, 4> c_Black{0, 0, 0, 255};
constexpr std::array<unsigned char, 4> c_White{255, 255, 255, 255};
constexpr std::array<unsigned char, 4> c_Red{255, 0, 0, 255};
constexpr std::array<unsigned char, 4> c_Blue{0, 0, 255, 128};

TEST(Texture2DLoadPng, ReadsPixelsWithTheBottomRowFirst) {
  // File rows run top first: red on top, blue (half transparent) below.
  const std::string path = WritePng("two_rows.png", 2, 2, Rgba({c_Red, c_Red, c_Blue, c_Blue}));
  const tools::TextureLoadResult loaded = Texture2D::LoadPng(path);

  ASSERT_TRUE(loaded.m_Texture.has_value()) << loaded.m_Error;
  EXPECT_EQ(loaded.m_Texture->Width(), 2);
  EXPECT_EQ(loaded.m_Texture->Height(), 2);
  EXPECT_EQ(loaded.m_Texture->GetPixel(0, 0), (Color{0, 0, 1, 128.0f / 255.0f}));
  EXPECT_EQ(loaded.m_Texture->GetPixel(1, 1), (Color{1, 0, 0, 1}));
}

TEST(Texture2DLoadPng, ReportsWhyAFileCannotBeRead) {
  const std::string garbage = TempPath("not_a.png");
  std::ofstream(garbage) << "plain text";
  for (const std::string& path : {TempPath("missing.png"), garbage}) {
    const tools::TextureLoadResult loaded = Texture2D::LoadPng(path);
    EXPECT_FALSE(loaded.m_Texture.has_value());
    EXPECT_THAT(loaded.m_Error, HasSubstr(path));
  }
}

// Found by fuzzing: an empty data chunk before the first real one made the
// PNG decoder copy zero bytes to a null buffer (undefined behaviour).
TEST(Texture2DLoadPng, AnEmptyDataChunkBeforeTheFirstIsRead) {
  const std::string path = WritePng("empty_idat.png", 1, 1, Rgba({c_Red}));
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t afterHeader = 8 + 4 + 4 + 13 + 4;  // signature, then the IHDR chunk
  ASSERT_GT(bytes.size(), afterHeader);
  bytes.insert(afterHeader, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  const tools::TextureLoadResult loaded = Texture2D::LoadPng(path);
  ASSERT_TRUE(loaded.m_Texture.has_value()) << loaded.m_Error;
  EXPECT_EQ(loaded.m_Texture->GetPixel(0, 0), (Color{1, 0, 0, 1}));
}

TEST(Texture2DGetPixel, ReadsTheBorderOutsideThePicture) {
  const Texture2D texture(2, 1, {Color{0.25f, 0, 0, 1}, Color{0.75f, 0, 0, 1}});
  EXPECT_EQ(texture.GetPixel(-1, 0).r, 0.25f);
  EXPECT_EQ(texture.GetPixel(2, 0).r, 0.75f);
  EXPECT_EQ(texture.GetPixel(1, 5).r, 0.75f);
}

// Heights of the generated terrain by vertex x (or z), read from its kept vertices.
std::map<float, float> HeightsAlong(const tools::Mesh& mesh, bool alongZ) {
  std::map<float, float> heights;
  for (const Vector3& v : mesh.m_Vertices) {
    const auto [slot, isNew] = heights.emplace(alongZ ? v.z : v.x, v.y);
    EXPECT_TRUE(isNew || slot->second == v.y) << "uneven heights across the map at " << slot->first;
  }
  return heights;
}

TEST(TerrainHeightMap, SamplesTheNearestPixelsAcrossTheWholeMap) {
  // Five columns for five vertex columns at x = -2 ... 2: u = (2 + x) / 4 * 5,
  // so x = 0 lands on 2.5 (to the even 2) and x = 2 one past the last column.
  const Texture2D map(5, 1,
                      {Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color{1, 0, 0, 1}, Color{0, 0, 0, 1}, Color{1, 1, 1, 1}});
  std::vector<Vector3> firstRegion;
  const tools::Mesh mesh = TerrainGenerator::Generate(Vector2(4.0f, 4.0f), 1.0f, c_KeepAll, 10.0f, map, firstRegion);

  const std::map<float, float> heights = HeightsAlong(mesh, false);
  EXPECT_EQ(heights.at(-2.0f), 0.0f);
  EXPECT_EQ(heights.at(-1.0f), 0.0f);
  EXPECT_FLOAT_EQ(heights.at(0.0f), 2.99f);  // red's grey level: 0.299
  EXPECT_FLOAT_EQ(heights.at(1.0f), 10.0f);  // u = 3.75, to 4
  EXPECT_FLOAT_EQ(heights.at(2.0f), 10.0f);  // u = 5 reads the last column
}

TEST(TerrainHeightMap, PutsThePictureTopAtTheFarSide) {
  const std::string path = WritePng("top_white.png", 1, 2, Rgba({c_White, c_Black}));
  const tools::TextureLoadResult loaded = Texture2D::LoadPng(path);
  ASSERT_TRUE(loaded.m_Texture.has_value()) << loaded.m_Error;
  std::vector<Vector3> firstRegion;
  const tools::Mesh mesh =
      TerrainGenerator::Generate(Vector2(2.0f, 2.0f), 1.0f, c_KeepAll, 3.0f, *loaded.m_Texture, firstRegion);

  const std::map<float, float> heights = HeightsAlong(mesh, true);
  EXPECT_EQ(heights.at(-1.0f), 0.0f);  // v = 0: the bottom row
  EXPECT_EQ(heights.at(0.0f), 3.0f);   // v = 1: the top row
  EXPECT_EQ(heights.at(1.0f), 3.0f);   // v = 2: past the top row
}

}  // namespace
