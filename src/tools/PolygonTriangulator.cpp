/*
 * Triangulates an outline and its holes in the plane of their UVs, then hands the 3D points back
 * untouched. InsertRing puts the rings into one shared triangulation and records their points in
 * one list, MarkNestingLevels labels the faces by how deeply they are enclosed, and
 * CollectInsideFaces copies out those at odd levels. The levels are valid only once every ring is
 * in, so this order is fixed. A vertex keeps an index into the input list, which links the 2D work
 * to the original positions.
 */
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
void InsertRing(Cdt& _Cdt, const PolygonRing& _Ring, std::vector<InputPoint>& _Inputs) {
  // Checked before the loop, which reads both arrays with one index.
  if (_Ring.m_Points.size() != _Ring.m_Uvs.size()) {
    throw TriangulationError("ring has " + std::to_string(_Ring.m_Points.size()) + " points but " +
                             std::to_string(_Ring.m_Uvs.size()) + " UVs");
  }
  std::vector<Cdt::Vertex_handle> handles;
  handles.reserve(_Ring.m_Points.size());
  for (std::size_t i = 0; i < _Ring.m_Points.size(); ++i) {
    const Vector2 uv = _Ring.m_Uvs[i];
    // For a point already present, insert returns the existing vertex. The test below then leaves
    // its first index in place, even if that came from another ring.
    Cdt::Vertex_handle handle = _Cdt.insert(Kernel::Point_2(uv.x, uv.y));
    if (handle->info().m_Input < 0) handle->info().m_Input = static_cast<int>(_Inputs.size());
    // Duplicates are recorded too, so that m_Input, taken from the list's size, keeps matching
    // positions in the list.
    _Inputs.push_back({_Ring.m_Points[i], uv});
    handles.push_back(handle);
  }
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const Cdt::Vertex_handle from = handles[i];
    // The modulo closes the ring: four points give sides 0-1, 1-2, 2-3 and 3-0. If a fifth repeats
    // the first, side 3-4 closes it and 4-0 joins a vertex to itself.
    const Cdt::Vertex_handle to = handles[(i + 1) % handles.size()];
    if (from != to) _Cdt.insert_constraint(from, to);
  }
}

// Floods the faces from the outside, one nesting level per constraint crossed.
void MarkNestingLevels(Cdt& _Cdt) {
  // The infinite face lies outside every ring, hence level 0. Regions are taken first in, first
  // out, so lower levels are finished before higher ones.
  std::deque<std::pair<Cdt::Face_handle, int>> borders{{_Cdt.infinite_face(), 0}};
  while (!borders.empty()) {
    const auto [start, level] = borders.front();
    borders.pop_front();
    // A region is queued once for each border edge it is reached through; the first entry labels
    // it and the rest stop here. The inner loop needs the same test for faces queued by several
    // neighbours.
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
        // Edge(face, i) is the side opposite vertex i, the one shared with neighbor(i). Crossing a
        // constraint defers the neighbour to the next level; otherwise it belongs to the same
        // region.
        if (_Cdt.is_constrained(Cdt::Edge(face, i))) {
          borders.emplace_back(neighbor, level + 1);
        } else {
          region.push_back(neighbor);
        }
      }
    }
  }
}

PolygonTriangulation CollectInsideFaces(const Cdt& _Cdt, const std::vector<InputPoint>& _Inputs) {
  PolygonTriangulation result;
  // Maps an input index to its output index, -1 until a kept face uses the point. Points that no
  // inside face touches therefore do not appear in the result.
  std::vector<int> outputOf(_Inputs.size(), -1);
  for (auto face = _Cdt.finite_faces_begin(); face != _Cdt.finite_faces_end(); ++face) {
    if (!face->info().IsInside()) continue;
    for (int corner = 0; corner < 3; ++corner) {
      // Not -1 here: finite faces have no infinite vertex, and the others were set in InsertRing.
      const int input = face->vertex(corner)->info().m_Input;
      int& output = outputOf[static_cast<std::size_t>(input)];
      // Shared corners are stored once: a square split into two triangles yields 4 vertices and 6
      // indices.
      if (output < 0) {
        output = static_cast<int>(result.m_Vertices.size());
        result.m_Vertices.push_back(_Inputs[static_cast<std::size_t>(input)].m_Position);
        result.m_Uvs.push_back(_Inputs[static_cast<std::size_t>(input)].m_Uv);
      }
      result.m_Triangles.push_back(output);
    }
  }
  return result;
}

}  // namespace

PolygonTriangulation PolygonTriangulator::Triangulate(const PolygonRing& _Outline,
                                                      std::span<const PolygonRing> _Holes) {
  try {
    Cdt cdt;
    // Shared by the rings, because m_Input counts over all of them.
    std::vector<InputPoint> inputs;
    InsertRing(cdt, _Outline, inputs);
    for (const PolygonRing& hole : _Holes) InsertRing(cdt, hole, inputs);
    // Below dimension 2 a face lacks the three neighbours that MarkNestingLevels walks through.
    if (cdt.dimension() < 2) return {};  // fewer than three points off one line
    MarkNestingLevels(cdt);
    return CollectInsideFaces(cdt, inputs);
  } catch (const TriangulationError&) {
    // TriangulationError is itself a std::exception, so without this handler a wrong UV count
    // would be reported as crossing rings.
    throw;
  } catch (const std::exception& _Error) {
    throw TriangulationError(std::string("rings cross each other: ") + _Error.what());
  }
}

}  // namespace tools
