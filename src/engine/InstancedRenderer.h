#pragma once
// InstancedRenderer: a Renderer whose mesh is drawn once per pose in a list
// instead of once for its object: where an object with that local pose under
// the renderer's object would draw it, moved further by each offset in turn
// (the local poses from a template's root down to the renderer it draws
// like). The code that owns it sets the poses in the frames they change.
// Many copies of one look, a burst of coins, then cost a pose each instead
// of an object each. No poses, nothing drawn.
//
//   Poses()        the list, its room kept from frame to frame
//   SetOffsets()   outermost first

#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Render.h"

namespace engine {

class InstancedRenderer : public Renderer {
public:
  // A local pose, as a Transform holds one.
  struct Pose {
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 scale{1.0f};
    // The matrix a Transform makes of it (translation × rotation × scale).
    Matrix4 Matrix() const;
  };

  std::vector<Pose>& Poses() { return m_Poses; }
  const std::vector<Pose>& Poses() const { return m_Poses; }
  void SetOffsets(const std::vector<Pose>& offsets);
  const std::vector<Matrix4>& OffsetMatrices() const { return m_Offsets; }

private:
  std::vector<Pose> m_Poses;
  std::vector<Matrix4> m_Offsets;
};

}  // namespace engine
