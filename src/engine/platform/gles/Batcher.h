#pragma once
// Batcher: gathers a frame's draws, given in drawing order, into calls without
// changing a pixel. A draw joins the latest call that accepts it when nothing
// in the calls after that one overlaps it on screen; else it starts a call.
// Two draws that share no pixel give the same picture in either order, even
// blended, so moving a draw back past calls it does not touch is exact; a
// call's own draws keep their order.
//
//   Add(bounds, accepts)   the next draw: bounds covers every pixel it may
//                          touch (pixels, inflated by the caller against
//                          rounding; anything but finite numbers counts as
//                          everywhere), accepts(call) says whether a call may
//                          take it; returns its call (a new one is the last)
//   Draws(call, f)         f(draw) for the draws of a call in drawing order,
//                          draws numbered as Add saw them
// The lists keep their room from frame to frame.

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/Math.h"

namespace engine::gles {

class Batcher {
public:
  // Bounds for a draw that may touch any pixel.
  static Rect Everywhere() { return {Vector2(-c_Far), Vector2(c_Far)}; }

  void Clear() {
    m_Calls.clear();
    m_Next.clear();
  }
  void Reserve(size_t draws) {
    m_Calls.reserve(draws);
    m_Next.reserve(draws);
  }
  size_t CallCount() const { return m_Calls.size(); }
  size_t DrawCount() const { return m_Next.size(); }

  template <class Accepts>
  size_t Add(const Rect& bounds, Accepts&& accepts) {
    const Rect area = Finite(bounds) ? bounds : Everywhere();
    const auto draw = static_cast<std::uint32_t>(m_Next.size());
    m_Next.push_back(c_End);
    for (size_t call = m_Calls.size(); call-- > 0;) {
      Call& c = m_Calls[call];
      if (accepts(call)) {
        m_Next[c.last] = draw;
        c.last = draw;
        c.bounds = {glm::min(c.bounds.min, area.min), glm::max(c.bounds.max, area.max)};
        return call;
      }
      if (Overlap(c.bounds, area)) break;
    }
    m_Calls.push_back({draw, draw, area});
    return m_Calls.size() - 1;
  }

  template <class F>
  void Draws(size_t call, F&& f) const {
    for (std::uint32_t d = m_Calls[call].first; d != c_End; d = m_Next[d]) f(static_cast<size_t>(d));
  }

private:
  static constexpr float c_Far = 1e30f;
  static constexpr std::uint32_t c_End = UINT32_MAX;

  struct Call {
    std::uint32_t first;
    std::uint32_t last;
    Rect bounds;  // of all its draws
  };

  static bool Finite(const Rect& r) {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
  }
  static bool Overlap(const Rect& a, const Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  }

  std::vector<Call> m_Calls;
  std::vector<std::uint32_t> m_Next;  // per draw: the next draw of its call
};

}  // namespace engine::gles
