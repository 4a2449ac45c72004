#include "tools/PolygonTriangulator.h"

// The only translation unit that sees CGAL: its headers are heavy to compile.
#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_face_base_with_info_2.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>

#include <deque>
#include <string>

namespace tools {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;

struct VertexInfo {
  int m_Input = -1;  // first input point at this place, counted over all rings
};

struct FaceInfo {
  int m_NestingLevel = -1;  // constraints crossed from the outside; -1 until reached
  // An unreached face counts as outside, since -1 % 2 is -1 in C++. With one hole in an outline
  // the levels are 0 outside, 1 between the rings and 2 in the hole, so only the middle is kept.
  bool IsInside() const { return m_NestingLevel % 2 == 1; }
};

using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<VertexInfo, Kernel>;
using FaceInfoBase = CGAL::Triangulation_face_base_with_info_2<FaceInfo, Kernel>;
using FaceBase = CGAL::Constrained_triangulation_face_base_2<Kernel, FaceInfoBase>;
using DataStructure = CGAL::Triangulation_data_structure_2<VertexBase, FaceBase>;
// This tag makes CGAL refuse constraints whose crossing would need a new point.
using Cdt = CGAL::Constrained_Delaunay_triangulation_2<Kernel, DataStructure,
                                                       CGAL::No_constraint_intersection_requiring_constructions_tag>;

// CGAL is given just the UV; the position waits here under the index stored in VertexInfo.
struct InputPoint {
  Vector3 m_Position;
  Vector2 m_Uv;
};

// Inserts the ring's points and its sides as constraints; a repeated closing
// point lands on the first vertex, whose zero-length side is skipped.
void InsertRing(Cdt& cdt, const PolygonRing& ring, std::vector<InputPoint>& inputs) {
  if (ring.m_Points.size() != ring.m_Uvs.size()) {
    throw TriangulationError("ring has " + std::to_string(ring.m_Points.size()) + " points but " +
                             std::to_string(ring.m_Uvs.size()) + " UVs");
  }
  std::vector<Cdt::Vertex_handle> handles;
  handles.reserve(ring.m_Points.size());
  for (std::size_t i = 0; i < ring.m_Points.size(); ++i) {
    const Vector2 uv = ring.m_Uvs[i];
    Cdt::Vertex_handle handle = cdt.insert(Kernel::Point_2(uv.x, uv.y));
    if (handle->info().m_Input < 0) handle->info().m_Input = static_cast<int>(inputs.size());
    inputs.push_back({ring.m_Points[i], uv});
    handles.push_back(handle);
  }
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const Cdt::Vertex_handle from = handles[i];
    const Cdt::Vertex_handle to = handles[(i + 1) % handles.size()];
    if (from != to) cdt.insert_constraint(from, to);
  }
}

// Floods the faces from the outside, one nesting level per constraint crossed.
void MarkNestingLevels(Cdt& cdt) {
  std::deque<std::pair<Cdt::Face_handle, int>> borders{{cdt.infinite_face(), 0}};
  while (!borders.empty()) {
    const auto [start, level] = borders.front();
    borders.pop_front();
    if (start->info().m_NestingLevel != -1) continue;
    std::deque<Cdt::Face_handle> region{start};
    while (!region.empty()) {
      const Cdt::Face_handle face = region.front();
      region.pop_front();
      if (face->info().m_NestingLevel != -1) continue;
      face->info().m_NestingLevel = level;
      for (int i = 0; i < 3; ++i) {
        const Cdt::Face_handle neighbor = face->neighbor(i);
        if (neighbor->info().m_NestingLevel != -1) continue;
        if (cdt.is_constrained(Cdt::Edge(face, i))) {
          borders.emplace_back(neighbor, level + 1);
        } else {
          region.push_back(neighbor);
        }
      }
    }
  }
}

PolygonTriangulation CollectInsideFaces(const Cdt& cdt, const std::vector<InputPoint>& inputs) {
  PolygonTriangulation result;
  std::vector<int> outputOf(inputs.size(), -1);
  for (auto face = cdt.finite_faces_begin(); face != cdt.finite_faces_end(); ++face) {
    if (!face->info().IsInside()) continue;
    for (int corner = 0; corner < 3; ++corner) {
      const int input = face->vertex(corner)->info().m_Input;
      int& output = outputOf[static_cast<std::size_t>(input)];
      if (output < 0) {
        output = static_cast<int>(result.m_Vertices.size());
        result.m_Vertices.push_back(inputs[static_cast<std::size_t>(input)].m_Position);
        result.m_Uvs.push_back(inputs[static_cast<std::size_t>(input)].m_Uv);
      }
      result.m_Triangles.push_back(output);
    }
  }
  return result;
}

}  // namespace

PolygonTriangulation PolygonTriangulator::Triangulate(const PolygonRing& outline, std::span<const PolygonRing> holes) {
  try {
    Cdt cdt;
    std::vector<InputPoint> inputs;
    InsertRing(cdt, outline, inputs);
    for (const PolygonRing& hole : holes) InsertRing(cdt, hole, inputs);
    if (cdt.dimension() < 2) return {};  // fewer than three points off one line
    MarkNestingLevels(cdt);
    return CollectInsideFaces(cdt, inputs);
  } catch (const TriangulationError&) {
    throw;
  } catch (const std::exception& error) {
    throw TriangulationError(std::string("rings cross each other: ") + error.what());
  }
}

}  // namespace tools
