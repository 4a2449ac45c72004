/*
 * Serializes a mesh to a text stream in one of two formats. WriteObj prints the arrays line by
 * line, while WriteGltf packs them into one byte buffer through AddAccessor, describes each piece
 * in JSON and embeds the finished buffer with EncodeBase64. Both writers include UVs and normals
 * only when there is one per vertex, because a single index addresses a vertex's attributes
 * together. The mesh is only read, and derived data is not rebuilt here, so normals must be up to
 * date before the call.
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

// AppendBytes copies floats and indices as they lie in memory, so the host's byte order ends up in
// the file.
static_assert(std::endian::native == std::endian::little, "glTF buffers are little-endian");

// glTF takes these codes over from OpenGL's enums, and they go into the JSON as plain numbers.
constexpr int c_ArrayBuffer = 34962;
constexpr int c_ElementArrayBuffer = 34963;
constexpr int c_Float = 5126;
constexpr int c_UnsignedInt = 5125;
constexpr int c_Triangles = 4;

// to_chars ignores the stream's locale and precision, so the decimal separator is a point
// everywhere. 32 characters are enough for the shortest form of any float, hence no check of the
// error code.
std::string Number(float _Value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), _Value);
  return std::string(text.data(), result.ptr);
}

// T must be trivially copyable and free of padding, since its raw bytes become the file's layout.
// The empty case is skipped because data() may then be null, which memcpy does not allow even for
// zero bytes.
template <typename T>
void AppendBytes(std::vector<std::uint8_t>& _Buffer, const std::vector<T>& _Values) {
  const std::size_t offset = _Buffer.size();
  _Buffer.resize(offset + _Values.size() * sizeof(T));
  if (!_Values.empty()) std::memcpy(_Buffer.data() + offset, _Values.data(), _Values.size() * sizeof(T));
}

// Appends one attribute or index array as a buffer view and its accessor.
template <typename T>
int AddAccessor(nlohmann::json& _Gltf, std::vector<std::uint8_t>& _Buffer, const std::vector<T>& _Values,
                int _ComponentType, const char* _Type, int _Target) {
  // Taken before the append, so it is where this array starts. The arrays passed in consist of
  // 4-byte components, which keeps each offset a multiple of 4, as glTF requires. Three vertices
  // with normals and UVs start at 0, 36 and 72, and their indices at 96.
  const std::size_t offset = _Buffer.size();
  AppendBytes(_Buffer, _Values);
  // The size before push_back is the index the new entry will get; the accessor below refers to
  // its view by it.
  const int view = static_cast<int>(_Gltf["bufferViews"].size());
  _Gltf["bufferViews"].push_back({{"buffer", 0},
                                  {"byteOffset", offset},
                                  {"byteLength", _Values.size() * sizeof(T)},
                                  {"target", _Target}});
  const int accessor = static_cast<int>(_Gltf["accessors"].size());
  _Gltf["accessors"].push_back(
      {{"bufferView", view}, {"componentType", _ComponentType}, {"count", _Values.size()}, {"type", _Type}});
  return accessor;
}

}  // namespace

void WriteObj(const Mesh& _Mesh, std::ostream& _Out) {
  _Out << "# " << _Mesh.m_Vertices.size() << " vertices, " << _Mesh.TriangleCount() << " triangles\n";
  _Out << "o " << (_Mesh.m_Name.empty() ? "Mesh" : _Mesh.m_Name) << '\n';
  for (const Vector3& v : _Mesh.m_Vertices) _Out << "v " << Number(v.x) << ' ' << Number(v.y) << ' ' << Number(v.z) << '\n';
  // Faces reuse the position's index for UV and normal, so an array of another length would leave
  // indices pointing at nothing or at the wrong entry.
  const bool hasUvs = _Mesh.m_Uvs.size() == _Mesh.m_Vertices.size();
  const bool hasNormals = _Mesh.m_Normals.size() == _Mesh.m_Vertices.size();
  if (hasUvs) {
    for (const Vector2& uv : _Mesh.m_Uvs) _Out << "vt " << Number(uv.x) << ' ' << Number(uv.y) << '\n';
  }
  if (hasNormals) {
    for (const Vector3& n : _Mesh.m_Normals) _Out << "vn " << Number(n.x) << ' ' << Number(n.y) << ' ' << Number(n.z) << '\n';
  }
  // One index serves position, UV and normal alike: "i/i/i", "i/i", "i//i" or "i".
  for (std::size_t t = 0; t < _Mesh.TriangleCount(); ++t) {
    _Out << 'f';
    for (int c = 0; c < 3; ++c) {
      // OBJ counts from 1: triangle 0, 1, 2 with UVs and normals becomes "f 1/1/1 2/2/2 3/3/3".
      const int i = _Mesh.m_Triangles[t * 3 + static_cast<std::size_t>(c)] + 1;
      _Out << ' ' << i;
      if (hasUvs) _Out << '/' << i;
      if (hasNormals) _Out << (hasUvs ? "/" : "//") << i;
    }
    _Out << '\n';
  }
}

void WriteGltf(const Mesh& _Mesh, std::ostream& _Out) {
  // In these nested braces a list of string-and-value pairs becomes a JSON object and another list
  // an array, so "nodes" is an array holding one object. Dropping a brace level changes the
  // structure without a compile error.
  nlohmann::json gltf = {{"asset", {{"version", "2.0"}, {"generator", "straddle-terrain"}}},
                         {"scene", 0},
                         {"scenes", {{{"nodes", {0}}}}},
                         {"nodes", {{{"name", _Mesh.m_Name}}}},
                         {"bufferViews", nlohmann::json::array()},
                         {"accessors", nlohmann::json::array()}};
  std::vector<std::uint8_t> buffer;
  // An accessor may not be empty, so a mesh without triangles is a bare node.
  if (_Mesh.TriangleCount() > 0) {
    nlohmann::json attributes;
    const int position = AddAccessor(gltf, buffer, _Mesh.m_Vertices, c_Float, "VEC3", c_ArrayBuffer);
    // Readers need the position range; the mesh's bounds may be stale.
    Vector3 min(std::numeric_limits<float>::max());
    Vector3 max(std::numeric_limits<float>::lowest());
    for (const Vector3& v : _Mesh.m_Vertices) {
      min = glm::min(min, v);
      max = glm::max(max, v);
    }
    gltf["accessors"][static_cast<std::size_t>(position)]["min"] = {min.x, min.y, min.z};
    gltf["accessors"][static_cast<std::size_t>(position)]["max"] = {max.x, max.y, max.z};
    attributes["POSITION"] = position;
    if (_Mesh.m_Normals.size() == _Mesh.m_Vertices.size()) {
      attributes["NORMAL"] = AddAccessor(gltf, buffer, _Mesh.m_Normals, c_Float, "VEC3", c_ArrayBuffer);
    }
    if (_Mesh.m_Uvs.size() == _Mesh.m_Vertices.size()) {
      attributes["TEXCOORD_0"] = AddAccessor(gltf, buffer, _Mesh.m_Uvs, c_Float, "VEC2", c_ArrayBuffer);
    }
    // glTF indices must be unsigned, so the ints are converted first; they have to be non-negative
    // already.
    std::vector<std::uint32_t> indices(_Mesh.m_Triangles.begin(), _Mesh.m_Triangles.end());
    const int indexAccessor = AddAccessor(gltf, buffer, indices, c_UnsignedInt, "SCALAR", c_ElementArrayBuffer);
    gltf["meshes"] = {{{"name", _Mesh.m_Name},
                       {"primitives", {{{"attributes", attributes}, {"indices", indexAccessor}, {"mode", c_Triangles}}}}}};
    // Set only in this branch, so the node of a mesh without triangles refers to no mesh.
    gltf["nodes"][0]["mesh"] = 0;
    // Has to follow the last AddAccessor call, since the length and the encoded text both describe
    // the complete buffer.
    gltf["buffers"] = {{{"byteLength", buffer.size()},
                        {"uri", "data:application/octet-stream;base64," + EncodeBase64(buffer)}}};
  } else {
    // glTF does not allow these top-level arrays to be empty, so they are removed rather than left
    // as [].
    gltf.erase("bufferViews");
    gltf.erase("accessors");
  }
  _Out << gltf.dump() << '\n';
}

// Turns each 3 bytes into 4 characters of 6 bits and pads the last group with '='. The two bytes
// "Ma" (77, 97) form the chunk 0x4D6100, whose 6-bit groups 19, 22, 4 give "TWE" and then one '='.
std::string EncodeBase64(std::span<const std::uint8_t> _Bytes) {
  static constexpr char c_Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  // Rounds up to whole groups: 4 bytes need (4 + 2) / 3 * 4 = 8 characters.
  text.reserve((_Bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < _Bytes.size(); i += 3) {
    const std::size_t left = _Bytes.size() - i;
    // Bytes past the end count as zero bits and are not read; the tests on left below replace
    // their characters with padding.
    const std::uint32_t chunk = (static_cast<std::uint32_t>(_Bytes[i]) << 16) |
                                (left > 1 ? static_cast<std::uint32_t>(_Bytes[i + 1]) << 8 : 0u) |
                                (left > 2 ? static_cast<std::uint32_t>(_Bytes[i + 2]) : 0u);
    text += c_Alphabet[(chunk >> 18) & 63];
    text += c_Alphabet[(chunk >> 12) & 63];
    text += left > 1 ? c_Alphabet[(chunk >> 6) & 63] : '=';
    text += left > 2 ? c_Alphabet[chunk & 63] : '=';
  }
  return text;
}

}  // namespace tools
