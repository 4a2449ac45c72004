// Writing meshes as OBJ and glTF.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tools/MeshExport.h"

namespace {

using ::testing::ElementsAre;
using tools::Mesh;
using tools::Vector2;
using tools::Vector3;

// Checks Base64 encoding against fixed pairs, then checks the OBJ and glTF writers on meshes built
// from one shared triangle. The OBJ text is compared whole, character for character. The glTF text
// is parsed instead, and its embedded buffer is decoded with a decoder written here, so that the
// encoder under test is not used to check itself.
class Base64 : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(Base64, EncodesAsRfc4648) {
  const std::string text = GetParam().first;
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  EXPECT_EQ(tools::EncodeBase64(bytes), GetParam().second);
}

// Lengths 0 to 6 cover each remainder modulo three: one byte left over ends in two '=', two left
// over end in one, and none left over needs no padding.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64,
                         ::testing::Values(std::pair{"", ""}, std::pair{"f", "Zg=="}, std::pair{"fo", "Zm8="},
                                           std::pair{"foo", "Zm9v"}, std::pair{"foob", "Zm9vYg=="},
                                           std::pair{"fooba", "Zm9vYmE="}, std::pair{"foobar", "Zm9vYmFy"}));

Mesh OneTriangle() {
  Mesh mesh;
  mesh.m_Name = "Terrain";
  mesh.m_Vertices = {{0, 0, 0}, {0, 0.5f, 1}, {1, 0, 0}};
  mesh.m_Triangles = {0, 1, 2};
  mesh.m_Uvs = {{0, 0}, {0, 1}, {1, 0}};
  mesh.RecalculateNormals();
  return mesh;
}

// Each character pushes six bits in at the low end, and a byte is taken out once eight or more are
// pending. For "Zg==", Z is 25 and g is 32, so bits is 25 * 64 + 32 = 1632 with count 12; shifting
// right by 4 gives 102, which is 'f'.
std::vector<std::uint8_t> DecodeBase64(const std::string& text) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    bits = (bits << 6) | static_cast<std::uint32_t>(alphabet.find(c));
    if ((count += 6) >= 8) bytes.push_back(static_cast<std::uint8_t>(bits >> (count -= 8)));
  }
  return bytes;
}

TEST(WriteObj, WritesPositionsUvsNormalsAndOneBasedFaces) {
  Mesh mesh = OneTriangle();
  // Fixed normals replace the calculated ones, so the expected text below holds exact numbers.
  mesh.m_Normals = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  std::ostringstream out;
  tools::WriteObj(mesh, out);
  EXPECT_EQ(out.str(),
            "# 3 vertices, 1 triangles\n"
            "o Terrain\n"
            "v 0 0 0\nv 0 0.5 1\nv 1 0 0\n"
            "vt 0 0\nvt 0 1\nvt 1 0\n"
            "vn 0 1 0\nvn 0 1 0\nvn 0 1 0\n"
            "f 1/1/1 2/2/2 3/3/3\n");
}

TEST(WriteGltf, EmbedsABufferThatReadsBackAsTheMesh) {
  const Mesh mesh = OneTriangle();
  std::ostringstream out;
  tools::WriteGltf(mesh, out);
  const nlohmann::json gltf = nlohmann::json::parse(out.str());

  EXPECT_EQ(gltf["asset"]["version"], "2.0");
  const nlohmann::json& primitive = gltf["meshes"][0]["primitives"][0];
  EXPECT_EQ(primitive["mode"], 4);
  const std::string uri = gltf["buffers"][0]["uri"];
  const std::string prefix = "data:application/octet-stream;base64,";
  // With start position 0, rfind can match only at the very beginning, which makes this a prefix
  // test.
  ASSERT_EQ(uri.rfind(prefix, 0), 0u);
  const std::vector<std::uint8_t> buffer = DecodeBase64(uri.substr(prefix.size()));
  ASSERT_EQ(buffer.size(), gltf["buffers"][0]["byteLength"].get<std::size_t>());

  // Follows accessor to buffer view to bytes. The element argument serves only for its type, and
  // its value is never read.
  const auto read = [&](int accessorIn, auto element) {
    const nlohmann::json& accessor = gltf["accessors"][static_cast<std::size_t>(accessorIn)];
    const nlohmann::json& view = gltf["bufferViews"][accessor["bufferView"].get<std::size_t>()];
    std::vector<decltype(element)> values(accessor["count"].get<std::size_t>());
    // The view must be exactly as long as its packed elements, with no padding or interleaving;
    // memcpy below relies on that.
    EXPECT_EQ(view["byteLength"].get<std::size_t>(), values.size() * sizeof(element));
    std::memcpy(values.data(), buffer.data() + view["byteOffset"].get<std::size_t>(), values.size() * sizeof(element));
    return values;
  };
  EXPECT_EQ(read(primitive["attributes"]["POSITION"], Vector3{}), mesh.m_Vertices);
  EXPECT_EQ(read(primitive["attributes"]["NORMAL"], Vector3{}), mesh.m_Normals);
  EXPECT_EQ(read(primitive["attributes"]["TEXCOORD_0"], Vector2{}), mesh.m_Uvs);
  EXPECT_THAT(read(primitive["indices"], std::uint32_t{}), ElementsAre(0u, 1u, 2u));
  // The bounds are taken per component: the maximum (1, 0.5, 1) mixes the third vertex's x with
  // the second's y and z.
  const nlohmann::json& position = gltf["accessors"][primitive["attributes"]["POSITION"].get<std::size_t>()];
  EXPECT_EQ(position["min"], nlohmann::json({0.0, 0.0, 0.0}));
  EXPECT_EQ(position["max"], nlohmann::json({1.0, 0.5, 1.0}));
}

TEST(WriteGltf, AMeshWithoutTrianglesIsABareNode) {
  Mesh mesh = OneTriangle();
  // The vertices stay in place, so missing triangles alone must be enough to leave the mesh out.
  mesh.m_Triangles.clear();
  std::ostringstream out;
  tools::WriteGltf(mesh, out);
  const nlohmann::json gltf = nlohmann::json::parse(out.str());
  EXPECT_FALSE(gltf.contains("meshes"));
  EXPECT_FALSE(gltf.contains("accessors"));  // glTF forbids empty accessors
  EXPECT_FALSE(gltf["nodes"][0].contains("mesh"));
}

}  // namespace
