#include "engine/InstancedRenderer.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// The product Transform::LocalToWorldMatrix takes of a local pose, so that a
// pose drawn here lands on the pixels an object with that pose would.
Matrix4 InstancedRenderer::Pose::Matrix() const {
  return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Matrix4(1.0f), scale);
}

void InstancedRenderer::SetOffsets(const std::vector<Pose>& offsets) {
  m_Offsets.clear();
  for (const Pose& offset : offsets) m_Offsets.push_back(offset.Matrix());
}

}  // namespace engine
