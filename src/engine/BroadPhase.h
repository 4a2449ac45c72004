#pragma once
// BroadPhase: which colliders a scene query can possibly reach.
//
// A uniform grid of cells along the run (z): a level is a long, narrow strip,
// so cells across it would hold the same colliders and only cost lookups.
// Each enabled collider is listed in the cells its bounds cover; one longer
// than c_MaxSpan cells (a floor under the whole level) is listed apart and
// offered to every query.
//
// The grid is brought up to date before a query reads it: the colliders
// whose chain of transforms changed since (the scene hears of them from
// their transforms) are looked at again, and one that left its cells joins
// the list offered to every query until enough have to lay the cells out
// again. Candidates come out in registration
// order, so a query that runs its exact tests over them finds what it found
// over every collider, in the same order.
//
// A collider is listed a little beyond its bounds (the queries' touch
// tolerance lies well inside that margin), so the grid never leaves out a
// collider that the exact tests would accept.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Collider;
class Transform;

class BroadPhase {
public:
  static constexpr float c_CellLength = 4.0f;
  static constexpr int c_MaxCells = 1024;
  static constexpr int c_MaxSpan = 16;

  explicit BroadPhase(size_t reserved) { Reserve(reserved); }
  // Room for that many colliders, so that laying them out allocates nothing.
  void Reserve(size_t colliders);

  // The registered list changed: the next Update lays everything out again.
  void Invalidate() { m_Valid = false; }
  // Brings the cells up to date with the colliders' current shapes: moved
  // holds the indices of those whose transforms changed since the last
  // Update. Each transform looked at is asked for its chain stamp, so that
  // its watcher hears of its next change.
  void Update(const std::vector<Collider*>& colliders, std::span<const uint32_t> moved);
  // Indices into colliders of everything listed in the cells from zMin to
  // zMax, ascending. A range that is not a number covers every cell.
  void Candidates(float zMin, float zMax, std::vector<uint32_t>& out);

private:
  struct Slot {
    int first = 0;  // the cells covered, first to last
    int last = -1;
    bool listedApart = false;  // too long for the cells, or not at a finite place
    bool operator==(const Slot&) const = default;
  };

  Slot Cover(const Collider& collider) const;
  int CellOf(float z) const;
  void Layout(const std::vector<Collider*>& colliders);

  void Recheck(const std::vector<Collider*>& colliders, uint32_t index);

  bool m_Valid = false;
  uint64_t m_Edits = 0;  // Collider::Edits() when the slots were last checked
  size_t m_Count = 0;    // colliders when laid out
  float m_Origin = 0.0f;
  float m_CellLength = c_CellLength;
  int m_Cells = 1;
  std::vector<Slot> m_Slots;
  // Each collider's transform while it sits in its cells; nullptr for one
  // listed apart (nothing to follow) or gone when laid out (never found again).
  std::vector<const Transform*> m_Transforms;
  std::vector<uint32_t> m_CellStart;  // m_Cells + 1 offsets into m_Items
  std::vector<uint32_t> m_Items;
  std::vector<uint32_t> m_Long;  // colliders offered to every query: long ones and moved ones
  std::vector<uint32_t> m_Mark;  // per collider: the query that last took it
  uint32_t m_Query = 0;
};

}  // namespace engine
