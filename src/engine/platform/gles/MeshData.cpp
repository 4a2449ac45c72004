/*
 * Builds triangle meshes on the CPU in two ways: named shapes generated from a few constants, and
 * OBJ text parsed line by line. The generators append vertices and pass their indices to Triangle,
 * which settles the winding from the vertex normals, so positions and normals must be final before
 * a triangle is added. The OBJ path writes its indices directly, keeps the file's winding and
 * fills in missing normals last. Calls share no state; each returns a mesh of its own.
 */
#include "engine/platform/gles/MeshData.h"

#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/FloatText.h"

namespace engine::gles {
namespace {

constexpr int c_Segments = 24;
constexpr int c_Rings = 16;
constexpr float c_TileRadius = 0.1f;
constexpr float c_TileHeight = 0.12f;

// A grid over one cube face, projected onto the cube rounded by radius
// (0: the plain cube). coords are the grid lines along both face axes.
void AddCubeFace(MeshData& mesh, const Vector3& normal, const Vector3& u, const Vector3& vIn,
                 const std::vector<float>& coords, float radius) {
  // The mesh may already hold other faces, so this face's indices start at the current vertex
  // count.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  const int n = static_cast<int>(coords.size());
  const float inner = 0.5f - radius;
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      Vector3 p = normal * 0.5f + u * coords[static_cast<size_t>(i)] + vIn * coords[static_cast<size_t>(j)];
      MeshVertex v;
      v.uv = {coords[static_cast<size_t>(i)] + 0.5f, coords[static_cast<size_t>(j)] + 0.5f};
      if (radius > 0.0f) {
        // The nearest point of an inner cube shrunk by radius; going radius outwards from it gives
        // the rounded surface. With radius 0.1, p = (0.5, 0.5, 0) has core (0.4, 0.4, 0) and
        // normal (0.707, 0.707, 0), and lands at about (0.471, 0.471, 0). In the flat middle only
        // one axis is clamped, so p stays where it is.
        Vector3 core = glm::clamp(p, Vector3(-inner), Vector3(inner));
        Vector3 out = p - core;
        float len = glm::length(out);
        v.normal = len > 1e-6f ? out / len : normal;
        v.position = core + v.normal * radius;
      } else {
        v.position = p;
        v.normal = normal;
      }
      mesh.vertices.push_back(v);
    }
  }
  for (int j = 0; j + 1 < n; ++j) {
    for (int i = 0; i + 1 < n; ++i) {
      // Vertices were pushed row by row, i running fastest, so grid point (i, j) is j * n + i
      // places after the face's first.
      auto at = [&](int iIn, int jIn) { return first + static_cast<std::uint32_t>(jIn * n + iIn); };
      mesh.Triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      mesh.Triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
}

// Six separate faces: vertices along the cube's edges are repeated, which gives the plain box hard
// edges and each face its own 0..1 uv. Opposite faces pass the same axes, so one of each pair
// would wind inwards if Triangle did not turn it.
MeshData RoundedBox(float radius) {
  std::vector<float> coords;
  if (radius <= 0.0f) {
    coords = {-0.5f, 0.5f};
  } else {
    // Grid lines bunched along the rounded edges; the flat middle needs none.
    constexpr int steps = 4;
    // Five lines from the face's edge to where the curve ends: for radius 0.1 they are -0.5,
    // -0.492, -0.471, -0.438 and -0.4.
    for (int k = 0; k <= steps; ++k)
      coords.push_back(-0.5f + radius - radius * std::cos(Mathf::PI * 0.5f * static_cast<float>(k) / steps));
    // Mirrors those five in reverse, so the ten values run upwards from -0.5 to 0.5. Only the
    // first five entries are read while the list grows.
    for (int k = steps; k >= 0; --k) coords.push_back(-coords[static_cast<size_t>(k)]);
  }
  MeshData mesh;
  const Vector3 x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
  AddCubeFace(mesh, x, z, y, coords, radius);
  AddCubeFace(mesh, -x, z, y, coords, radius);
  AddCubeFace(mesh, y, x, z, coords, radius);
  AddCubeFace(mesh, -y, x, z, coords, radius);
  AddCubeFace(mesh, z, x, y, coords, radius);
  AddCubeFace(mesh, -z, x, y, coords, radius);
  return mesh;
}

// The rounded cube squashed onto y = 0..c_TileHeight: the body below keeps
// its own sides, so the two never share a face (no depth fighting).
MeshData TileCap() {
  MeshData mesh = RoundedBox(c_TileRadius);
  for (MeshVertex& v : mesh.vertices) {
    v.position.y = (v.position.y + 0.5f) * c_TileHeight;
    // Normals scale by the inverse of the squash, or the shading would still be that of the
    // unsquashed cube. An edge normal (0.707, 0.707, 0) becomes (0.707, 5.89, 0), about (0.119,
    // 0.993, 0) once normalized.
    v.normal = glm::normalize(Vector3(v.normal.x, v.normal.y / c_TileHeight, v.normal.z));
  }
  return mesh;
}

// A latitude-longitude sphere of radius 0.5 whose upper half is lifted by
// stretch and lower half dropped by it (0: a sphere; 0.5: the capsule).
MeshData StretchedSphere(float stretch) {
  MeshData mesh;
  // Capsules get a duplicated equator so the straight part has its own row.
  std::vector<float> latitudes;
  for (int r = 0; r <= c_Rings; ++r) {
    float lat = Mathf::PI * (static_cast<float>(r) / c_Rings - 0.5f);
    latitudes.push_back(lat);
    // The equator is row 8, so its copy becomes row 9 and a capsule has 18 rows instead of 17.
    if (stretch > 0.0f && r == c_Rings / 2) latitudes.push_back(lat);
  }
  const int rows = static_cast<int>(latitudes.size());
  for (int r = 0; r < rows; ++r) {
    const float lat = latitudes[static_cast<size_t>(r)];
    // Row 8 goes down and row 9 up. With stretch 0.5 they sit at y = -0.5 and 0.5 and the poles at
    // -1 and 1; the quads between the two rows form the straight side.
    const float lift = (r <= c_Rings / 2 && stretch > 0.0f) ? -stretch : stretch;
    // The last column repeats the first one's position with u = 1; without it the final strip
    // would run the texture backwards from 23/24 to 0.
    for (int s = 0; s <= c_Segments; ++s) {
      float lon = 2.0f * Mathf::PI * static_cast<float>(s) / c_Segments;
      Vector3 n(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
      // v follows the row number, not the height: a capsule's straight side, between rows 8 and 9,
      // covers just 1/17 of the texture.
      mesh.Add({n * 0.5f + Vector3(0, lift, 0),
                n,
                {static_cast<float>(s) / c_Segments, static_cast<float>(r) / static_cast<float>(rows - 1)}});
    }
  }
  const auto stride = static_cast<std::uint32_t>(c_Segments + 1);
  for (int r = 0; r + 1 < rows; ++r) {
    for (int s = 0; s < c_Segments; ++s) {
      std::uint32_t a = static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
      std::uint32_t b = a + stride;
      // In the rows touching a pole, one triangle of each pair shrinks to practically no area, as
      // its two pole vertices coincide.
      mesh.Triangle(a, a + 1, b + 1);
      mesh.Triangle(a, b + 1, b);
    }
  }
  return mesh;
}

// Appends a fan around its own centre vertex. The rim vertices are new ones too, because a cap's
// normal differs from that of the side it meets. The same index order serves both caps, since
// Triangle winds each by its normal.
void AddDisc(MeshData& mesh, float y, const Vector3& normal) {
  const std::uint32_t centre = mesh.Add({{0, y, 0}, normal, {0.5f, 0.5f}});
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (int s = 0; s <= c_Segments; ++s) {
    float a = 2.0f * Mathf::PI * static_cast<float>(s) / c_Segments;
    mesh.Add(
        {{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, normal, {0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(c_Segments); ++s)
    mesh.Triangle(centre, first + s, first + s + 1);
}

MeshData Cylinder() {
  MeshData mesh;
  for (int s = 0; s <= c_Segments; ++s) {
    float a = 2.0f * Mathf::PI * static_cast<float>(s) / c_Segments;
    Vector3 n(std::sin(a), 0, std::cos(a));
    float u = static_cast<float>(s) / c_Segments;
    mesh.Add({n * 0.5f + Vector3(0, -1, 0), n, {u, 0}});
    mesh.Add({n * 0.5f + Vector3(0, 1, 0), n, {u, 1}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(c_Segments); ++s) {
    // Each column added a bottom vertex and then a top one, so column s starts at 2 * s and the
    // next column at a + 2.
    std::uint32_t a = 2 * s;
    mesh.Triangle(a, a + 2, a + 3);
    mesh.Triangle(a, a + 3, a + 1);
  }
  AddDisc(mesh, 1.0f, {0, 1, 0});
  AddDisc(mesh, -1.0f, {0, -1, 0});
  return mesh;
}

MeshData Ring() {
  MeshData mesh;
  mesh.doubleSided = true;
  constexpr float inner = 0.4f, outer = 0.5f;
  // Twice the segments of the other shapes: the angle is PI * s / 24, which completes the circle
  // at s = 48.
  for (int s = 0; s <= c_Segments * 2; ++s) {
    float a = Mathf::PI * static_cast<float>(s) / c_Segments;
    Vector3 d(std::sin(a), 0, std::cos(a));
    float u = static_cast<float>(s) / (c_Segments * 2);
    mesh.Add({d * inner, {0, 1, 0}, {u, 0}});
    mesh.Add({d * outer, {0, 1, 0}, {u, 1}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(c_Segments * 2); ++s) {
    std::uint32_t a = 2 * s;
    mesh.Triangle(a, a + 2, a + 3);
    mesh.Triangle(a, a + 3, a + 1);
  }
  return mesh;
}

MeshData Quad() {
  MeshData mesh;
  mesh.doubleSided = true;
  const Vector3 n(0, 0, -1);
  mesh.Add({{-0.5f, -0.5f, 0}, n, {0, 0}});
  mesh.Add({{0.5f, -0.5f, 0}, n, {1, 0}});
  mesh.Add({{0.5f, 0.5f, 0}, n, {1, 1}});
  mesh.Add({{-0.5f, 0.5f, 0}, n, {0, 1}});
  // These corners as given wind towards +z, against the normal, so Triangle stores 0, 2, 1.
  mesh.Triangle(0, 1, 2);
  mesh.Triangle(0, 2, 3);
  return mesh;
}

// --- OBJ ---

bool ReadFloats(std::string_view line, float* out, int count) {
  const char* p = line.data();
  const char* end = p + line.size();
  for (int i = 0; i < count; ++i) {
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    auto [next, ec] = FloatFromChars(p, end, out[i]);
    if (ec != std::errc()) return false;
    p = next;
  }
  // Text after the last number wanted is not looked at, so a "v" line with a fourth value still
  // passes.
  return true;
}

// "v/vt/vn" with 1-based or negative indices; 0 marks an absent part.
bool ReadCorner(std::string_view token, const int sizes[3], int out[3]) {
  for (int k = 0; k < 3; ++k) out[k] = 0;
  int part = 0;
  size_t start = 0;
  // i runs one past the end so that the end of the token closes the last part as a slash would. An
  // empty part keeps its 0: "7//3" gives {7, 0, 3}.
  for (size_t i = 0; i <= token.size() && part < 3; ++i) {
    if (i < token.size() && token[i] != '/') continue;
    if (i > start) {
      int value = 0;
      auto [next, ec] = std::from_chars(token.data() + start, token.data() + i, value);
      // The whole part has to be a number, so "7a" is refused, and so is a written 0, which would
      // be mistaken for an absent part.
      if (ec != std::errc() || next != token.data() + i || value == 0) return false;
      // Negative indices count back from the latest entry: with 8 positions, -1 is 8 and -8 is 1,
      // while -9 becomes 0 and fails the range check.
      if (value < 0) value = sizes[part] + value + 1;
      if (value < 1 || value > sizes[part]) return false;
      out[part] = value;
    }
    ++part;
    start = i + 1;
  }
  return out[0] != 0;
}

}  // namespace

std::uint32_t MeshData::Add(const MeshVertex& vertex) {
  vertices.push_back(vertex);
  return static_cast<std::uint32_t>(vertices.size() - 1);
}

// All three vertices must already be in the mesh. If the face normal points against the sum of the
// vertex normals, the last two indices are swapped. A triangle without area gives 0 and keeps its
// order.
void MeshData::Triangle(std::uint32_t aIn, std::uint32_t bIn, std::uint32_t cIn) {
  const MeshVertex& a = vertices[aIn];
  const MeshVertex& b = vertices[bIn];
  const MeshVertex& c = vertices[cIn];
  Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
  bool flip = glm::dot(face, a.normal + b.normal + c.normal) < 0.0f;
  indices.push_back(aIn);
  indices.push_back(flip ? cIn : bIn);
  indices.push_back(flip ? bIn : cIn);
}

// Repeats the names that BuildProceduralMesh knows, so a new shape has to be added in both.
bool IsProceduralMesh(std::string_view name) {
  return name == "box" || name == "tile" || name == "sphere" || name == "cylinder" || name == "capsule" ||
         name == "ring" || name == "quad";
}

std::optional<MeshData> BuildProceduralMesh(std::string_view name) {
  if (name == "box") return RoundedBox(0.0f);
  if (name == "tile") return TileCap();
  if (name == "sphere") return StretchedSphere(0.0f);
  if (name == "capsule") return StretchedSphere(0.5f);
  if (name == "cylinder") return Cylinder();
  if (name == "ring") return Ring();
  if (name == "quad") return Quad();
  return std::nullopt;
}

std::optional<MeshData> ParseObj(std::string_view text, std::string& error) {
  std::vector<Vector3> positions, normals;
  std::vector<Vector2> uvs;
  MeshData mesh;
  mesh.doubleSided = true;
  // From a resolved v/vt/vn triple to its vertex, so faces share equal corners, even if one was
  // written with negative indices and the other without.
  std::map<std::tuple<int, int, int>, std::uint32_t> corners;
  std::vector<std::uint32_t> face;
  int lineNumber = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const char* what) {
      error = "line " + std::to_string(lineNumber) + ": " + what;
      return std::nullopt;
    };
    float f[3] = {};
    if (line.starts_with("v ")) {
      if (!ReadFloats(line.substr(2), f, 3)) return fail("expected three coordinates");
      positions.emplace_back(f[0], f[1], f[2]);
    } else if (line.starts_with("vn ")) {
      if (!ReadFloats(line.substr(3), f, 3)) return fail("expected a normal");
      normals.emplace_back(f[0], f[1], f[2]);
    } else if (line.starts_with("vt ")) {
      if (!ReadFloats(line.substr(3), f, 2)) return fail("expected a texture coordinate");
      uvs.emplace_back(f[0], f[1]);
    } else if (line.starts_with("f ")) {
      // Sizes are taken at this line, so a face can refer only to entries above it, and negative
      // indices count back from here.
      const int sizes[3] = {static_cast<int>(positions.size()), static_cast<int>(uvs.size()),
                            static_cast<int>(normals.size())};
      face.clear();
      std::string_view rest = line.substr(2);
      while (!rest.empty()) {
        size_t space = rest.find_first_of(" \t");
        std::string_view token = rest.substr(0, space);
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        // Runs of spaces and trailing blanks give empty tokens.
        if (token.empty()) continue;
        int idx[3];
        if (!ReadCorner(token, sizes, idx)) return fail("bad face index");
        auto key = std::make_tuple(idx[0], idx[1], idx[2]);
        auto found = corners.find(key);
        if (found == corners.end()) {
          MeshVertex v;
          v.position = positions[static_cast<size_t>(idx[0] - 1)];
          if (idx[1]) v.uv = uvs[static_cast<size_t>(idx[1] - 1)];
          // A zero normal marks the vertex for the averaging pass at the end.
          v.normal = idx[2] ? normals[static_cast<size_t>(idx[2] - 1)] : Vector3(0.0f);
          found = corners.emplace(key, mesh.Add(v)).first;
        }
        face.push_back(found->second);
      }
      if (face.size() < 3) return fail("a face needs three corners");
      // Four corners 0, 1, 2, 3 become triangles 0 1 2 and 0 2 3; n corners give n - 2 triangles.
      for (size_t k = 1; k + 1 < face.size(); ++k) {
        // OBJ meshes are drawn from both sides, so the file's winding stays.
        mesh.indices.push_back(face[0]);
        mesh.indices.push_back(face[k]);
        mesh.indices.push_back(face[k + 1]);
      }
    }
  }
  if (mesh.indices.empty()) {
    error = "no faces";
    return std::nullopt;
  }
  // Corners without a normal take the average of their faces' normals.
  std::vector<Vector3> accumulated(mesh.vertices.size(), Vector3(0.0f));
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
    // Left unnormalized on purpose of weight: the cross product's length is twice the triangle's
    // area, so large faces count for more in the average.
    Vector3 n = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                           mesh.vertices[c].position - mesh.vertices[a].position);
    accumulated[a] += n;
    accumulated[b] += n;
    accumulated[c] += n;
  }
  // Only vertices whose normal is still zero are changed. Corners that differ in their texture
  // index are separate vertices, so each averages just the faces that use it.
  for (size_t i = 0; i < mesh.vertices.size(); ++i)
    if (glm::dot(mesh.vertices[i].normal, mesh.vertices[i].normal) == 0.0f)
      mesh.vertices[i].normal = Vec::Normalized(accumulated[i]);
  return mesh;
}

}  // namespace engine::gles
