/*
 * Serialises a mesh as text, either line by line as OBJ or as a single JSON document for glTF.
 * WriteObj streams straight from the mesh, while WriteGltf first gathers its arrays into one byte
 * buffer: AddAccessor appends each array and records where it lies, and EncodeBase64 turns the
 * finished buffer into a data URI. The buffer's length and URI are therefore written last. In both
 * formats normals and UVs are left out unless there is exactly one per vertex.
 */
#include "tools/MeshExport.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

namespace tools {

namespace {

// AppendBytes copies values in the host's byte order, so a big-endian build would write scrambled
// buffers.
static_assert(std::endian::native == std::endian::little, "glTF buffers are little-endian");

constexpr int c_ArrayBuffer = 34962;
constexpr int c_ElementArrayBuffer = 34963;
constexpr int c_Float = 5126;
constexpr int c_UnsignedInt = 5125;
constexpr int c_Triangles = 4;

// to_chars without a precision picks the shortest text that reads back to the same float and
// ignores the locale, so no decimal comma can slip in. 32 characters hold any float in this form.
std::string Number(float value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  return std::string(text.data(), result.ptr);
}

// The array's memory becomes the file's layout, so T must be trivially copyable and free of
// padding.
template <typename T>
void AppendBytes(std::vector<std::uint8_t>& buffer, const std::vector<T>& values) {
  const std::size_t offset = buffer.size();
  buffer.resize(offset + values.size() * sizeof(T));
  // An empty vector's data() may be null, which memcpy does not accept even for zero bytes.
  if (!values.empty()) std::memcpy(buffer.data() + offset, values.data(), values.size() * sizeof(T));
}

// Appends one attribute or index array as a buffer view and its accessor.
template <typename T>
int AddAccessor(nlohmann::json& gltf, std::vector<std::uint8_t>& buffer, const std::vector<T>& values,
                int componentType, const char* type, int target) {
  // Taken before the append, so it is where this array starts: after 4 positions of 12 bytes the
  // normals begin at byte 48. With 4-byte components throughout, offsets stay aligned without
  // padding.
  const std::size_t offset = buffer.size();
  AppendBytes(buffer, values);
  const int view = static_cast<int>(gltf["bufferViews"].size());
  gltf["bufferViews"].push_back(
      {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}, {"target", target}});
  const int accessor = static_cast<int>(gltf["accessors"].size());
  gltf["accessors"].push_back(
      {{"bufferView", view}, {"componentType", componentType}, {"count", values.size()}, {"type", type}});
  return accessor;
}

}  // namespace

void WriteObj(const Mesh& mesh, std::ostream& out) {
  out << "# " << mesh.m_Vertices.size() << " vertices, " << mesh.TriangleCount() << " triangles\n";
  out << "o " << (mesh.m_Name.empty() ? "Mesh" : mesh.m_Name) << '\n';
  for (const Vector3& v : mesh.m_Vertices)
    out << "v " << Number(v.x) << ' ' << Number(v.y) << ' ' << Number(v.z) << '\n';
  // Faces reuse the position index for UVs and normals, so a shorter array would leave faces
  // pointing at entries that do not exist.
  const bool hasUvs = mesh.m_Uvs.size() == mesh.m_Vertices.size();
  const bool hasNormals = mesh.m_Normals.size() == mesh.m_Vertices.size();
  if (hasUvs) {
    for (const Vector2& uv : mesh.m_Uvs) out << "vt " << Number(uv.x) << ' ' << Number(uv.y) << '\n';
  }
  if (hasNormals) {
    for (const Vector3& n : mesh.m_Normals)
      out << "vn " << Number(n.x) << ' ' << Number(n.y) << ' ' << Number(n.z) << '\n';
  }
  // One index serves position, UV and normal alike: "i/i/i", "i/i", "i//i" or "i".
  for (std::size_t t = 0; t < mesh.TriangleCount(); ++t) {
    out << 'f';
    for (int c = 0; c < 3; ++c) {
      // OBJ counts from 1: triangle 0, 1, 2 with UVs and normals becomes "f 1/1/1 2/2/2 3/3/3".
      const int i = mesh.m_Triangles[t * 3 + static_cast<std::size_t>(c)] + 1;
      out << ' ' << i;
      if (hasUvs) out << '/' << i;
      if (hasNormals) out << (hasUvs ? "/" : "//") << i;
    }
    out << '\n';
  }
}

void WriteGltf(const Mesh& mesh, std::ostream& out) {
  nlohmann::json gltf = {{"asset", {{"version", "2.0"}, {"generator", "straddle-terrain"}}},
                         {"scene", 0},
                         {"scenes", {{{"nodes", {0}}}}},
                         {"nodes", {{{"name", mesh.m_Name}}}},
                         {"bufferViews", nlohmann::json::array()},
                         {"accessors", nlohmann::json::array()}};
  std::vector<std::uint8_t> buffer;
  // An accessor may not be empty, so a mesh without triangles is a bare node.
  if (mesh.TriangleCount() > 0) {
    nlohmann::json attributes;
    const int position = AddAccessor(gltf, buffer, mesh.m_Vertices, c_Float, "VEC3", c_ArrayBuffer);
    // Readers need the position range; the mesh's bounds may be stale.
    Vector3 min(std::numeric_limits<float>::max());
    // lowest(), as min() is the smallest positive float and would be a wrong start for a mesh
    // lying wholly below zero.
    Vector3 max(std::numeric_limits<float>::lowest());
    for (const Vector3& v : mesh.m_Vertices) {
      min = glm::min(min, v);
      max = glm::max(max, v);
    }
    gltf["accessors"][static_cast<std::size_t>(position)]["min"] = {min.x, min.y, min.z};
    gltf["accessors"][static_cast<std::size_t>(position)]["max"] = {max.x, max.y, max.z};
    attributes["POSITION"] = position;
    if (mesh.m_Normals.size() == mesh.m_Vertices.size()) {
      attributes["NORMAL"] = AddAccessor(gltf, buffer, mesh.m_Normals, c_Float, "VEC3", c_ArrayBuffer);
    }
    if (mesh.m_Uvs.size() == mesh.m_Vertices.size()) {
      attributes["TEXCOORD_0"] = AddAccessor(gltf, buffer, mesh.m_Uvs, c_Float, "VEC2", c_ArrayBuffer);
    }
    // Copied so that the bytes match the unsigned 32-bit component type declared for them.
    std::vector<std::uint32_t> indices(mesh.m_Triangles.begin(), mesh.m_Triangles.end());
    const int indexAccessor = AddAccessor(gltf, buffer, indices, c_UnsignedInt, "SCALAR", c_ElementArrayBuffer);
    gltf["meshes"] = {
        {{"name", mesh.m_Name},
         {"primitives", {{{"attributes", attributes}, {"indices", indexAccessor}, {"mode", c_Triangles}}}}}};
    gltf["nodes"][0]["mesh"] = 0;
    gltf["buffers"] = {
        {{"byteLength", buffer.size()}, {"uri", "data:application/octet-stream;base64," + EncodeBase64(buffer)}}};
  } else {
    // glTF forbids empty top-level arrays, so they go rather than stay as [].
    gltf.erase("bufferViews");
    gltf.erase("accessors");
  }
  out << gltf.dump() << '\n';
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
  static constexpr char c_Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Four characters for each started group of three bytes: 4 bytes give (4 + 2) / 3 * 4 = 8.
  text.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t left = bytes.size() - i;
    // Missing bytes count as zero bits and '=' stands in for their characters: the lone byte 0x4D
    // gives 0x4D0000, sextets 19 and 16, and so "TQ==".
    const std::uint32_t chunk = (static_cast<std::uint32_t>(bytes[i]) << 16) |
                                (left > 1 ? static_cast<std::uint32_t>(bytes[i + 1]) << 8 : 0u) |
                                (left > 2 ? static_cast<std::uint32_t>(bytes[i + 2]) : 0u);
    text += c_Alphabet[(chunk >> 18) & 63];
    text += c_Alphabet[(chunk >> 12) & 63];
    text += left > 1 ? c_Alphabet[(chunk >> 6) & 63] : '=';
    text += left > 2 ? c_Alphabet[chunk & 63] : '=';
  }
  return text;
}

}  // namespace tools
