#pragma once
// Types: the value types of the offline tools (glm underneath).
//
//   Vector2 Vector3 Vector4   float vectors
//   Color                     r, g, b, a floats, with its grey level
//
// The tools depend on nothing of the game, so they carry their own small set.

#include <glm/glm.hpp>

namespace tools {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  // Perceived brightness: 0.299 red + 0.587 green + 0.114 blue.
  float Grayscale() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
  bool operator==(const Color&) const = default;
};

}  // namespace tools
