#include "engine/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace engine {

void BroadPhase::Reserve(size_t colliders) {
  m_Slots.reserve(colliders);
  m_Transforms.reserve(colliders);
  m_Mark.reserve(std::max<size_t>(colliders, c_MaxCells));
  m_Long.reserve(colliders);
  m_Items.reserve(colliders * 4);
  m_CellStart.reserve(c_MaxCells + 1);
}

int BroadPhase::CellOf(float z) const {
  const float t = (z - m_Origin) / m_CellLength;
  if (!(t > 0.0f)) return 0;
  if (t >= static_cast<float>(m_Cells)) return m_Cells - 1;
  return static_cast<int>(t);
}

BroadPhase::Slot BroadPhase::Cover(const Collider& collider) const {
  Slot slot;
  if (!collider.IsAlive()) return slot;  // never accepted by a query again
  const Aabb& bounds = collider.Bounds();
  if (!std::isfinite(bounds.min.z) || !std::isfinite(bounds.max.z)) {
    slot.listedApart = true;
    return slot;
  }
  const float margin = 0.01f + 1e-4f * std::max(std::fabs(bounds.min.z), std::fabs(bounds.max.z));
  slot.first = CellOf(bounds.min.z - margin);
  slot.last = CellOf(bounds.max.z + margin);
  if (slot.last - slot.first + 1 > c_MaxSpan) slot = Slot{0, -1, true};
  return slot;
}

namespace {
// Colliders that left their cells wait in the list offered to every query
// until this many have, then the cells are laid out again.
constexpr size_t c_MaxMoved = 64;
}  // namespace

void BroadPhase::Update(const std::vector<Collider*>& colliders, std::span<const uint32_t> moved) {
  if (!m_Valid || m_Count != colliders.size()) {
    Layout(colliders);
    return;
  }
  // Only colliders whose chain of transforms changed can have moved, unless
  // a collider's own size or centre changed.
  const uint64_t edits = Collider::Edits();
  const bool resized = edits != m_Edits;
  if (!resized && moved.empty()) return;
  const size_t before = m_Long.size();
  if (resized) {
    for (size_t i = 0; i < colliders.size(); ++i) Recheck(colliders, static_cast<uint32_t>(i));
  } else {
    for (uint32_t i : moved) Recheck(colliders, i);
  }
  m_Edits = edits;
  if (m_Long.size() > before && m_Long.size() > c_MaxMoved) Layout(colliders);
}

void BroadPhase::Recheck(const std::vector<Collider*>& colliders, uint32_t index) {
  const Transform* transform = m_Transforms[index];
  if (!transform) return;
  transform->ChainStamp();
  Slot& slot = m_Slots[index];
  if (Cover(*colliders[index]) == slot) return;
  slot.listedApart = true;
  m_Transforms[index] = nullptr;
  m_Long.push_back(index);
}

void BroadPhase::Layout(const std::vector<Collider*>& colliders) {
  // The grid spans the colliders where they are now; ones that leave it later
  // are listed in the end cells, which reach out to either side.
  float low = 0.0f, high = 0.0f;
  bool any = false;
  for (const Collider* c : colliders) {
    if (!c->IsAlive()) continue;
    const Aabb& bounds = c->Bounds();
    if (!std::isfinite(bounds.min.z) || !std::isfinite(bounds.max.z)) continue;
    low = any ? std::min(low, bounds.min.z) : bounds.min.z;
    high = any ? std::max(high, bounds.max.z) : bounds.max.z;
    any = true;
  }
  const float extent = high - low;
  m_Origin = low;
  m_CellLength = std::max(c_CellLength, extent / static_cast<float>(c_MaxCells));
  m_Cells = std::clamp(static_cast<int>(std::ceil(extent / m_CellLength)), 1, c_MaxCells);

  const size_t count = colliders.size();
  m_Slots.resize(count);
  m_Transforms.resize(count);
  m_Mark.assign(count, 0);
  m_Query = 0;
  m_Long.clear();
  m_CellStart.assign(static_cast<size_t>(m_Cells) + 1, 0);
  for (size_t i = 0; i < count; ++i) {
    const Slot slot = Cover(*colliders[i]);
    m_Slots[i] = slot;
    const bool watched = colliders[i]->IsAlive() && !slot.listedApart;
    m_Transforms[i] = watched ? &colliders[i]->GetGameObject().GetTransform() : nullptr;
    if (watched) m_Transforms[i]->ChainStamp();
    if (slot.listedApart) m_Long.push_back(static_cast<uint32_t>(i));
    for (int cell = slot.first; cell <= slot.last; ++cell) ++m_CellStart[static_cast<size_t>(cell) + 1];
  }
  for (size_t cell = 0; cell < static_cast<size_t>(m_Cells); ++cell) m_CellStart[cell + 1] += m_CellStart[cell];
  m_Items.resize(m_CellStart.back());
  // Filled in index order, so every cell lists its colliders ascending.
  std::vector<uint32_t>& next = m_Mark;  // borrowed as each cell's fill point, then cleared
  next.assign(static_cast<size_t>(m_Cells), 0);
  for (size_t i = 0; i < count; ++i)
    for (int cell = m_Slots[i].first; cell <= m_Slots[i].last; ++cell) {
      const size_t c = static_cast<size_t>(cell);
      m_Items[m_CellStart[c] + next[c]++] = static_cast<uint32_t>(i);
    }
  m_Mark.assign(count, 0);
  m_Count = count;
  m_Edits = Collider::Edits();
  m_Valid = true;
}

void BroadPhase::Candidates(float zMin, float zMax, std::vector<uint32_t>& out) {
  out.clear();
  if (std::isnan(zMin) || std::isnan(zMax)) {
    for (size_t i = 0; i < m_Count; ++i) out.push_back(static_cast<uint32_t>(i));
    return;
  }
  if (zMin > zMax) std::swap(zMin, zMax);
  if (++m_Query == 0) {
    std::fill(m_Mark.begin(), m_Mark.end(), 0u);
    m_Query = 1;
  }
  // A collider that moved is listed apart and may still be in its old cells.
  for (uint32_t i : m_Long) {
    m_Mark[i] = m_Query;
    out.push_back(i);
  }
  const int first = CellOf(zMin), last = CellOf(zMax);
  for (int cell = first; cell <= last; ++cell) {
    const size_t c = static_cast<size_t>(cell);
    for (uint32_t k = m_CellStart[c]; k < m_CellStart[c + 1]; ++k) {
      const uint32_t i = m_Items[k];
      if (m_Mark[i] == m_Query) continue;
      m_Mark[i] = m_Query;
      out.push_back(i);
    }
  }
  // One cell is sorted already; spans of several are merged here.
  if (first != last || !m_Long.empty()) std::sort(out.begin(), out.end());
}

}  // namespace engine
