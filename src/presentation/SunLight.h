#pragma once
// SunLight: the scene's sunlight, set from the level's zoning. The scene's
// one instance, on the object of the directional light.
//
//   Init(intensity, colour, rotation)   the light's colour and intensity, and
//                     the object's world rotation from Euler angles (degrees)

#include "engine/Math.h"
#include "framework/SingletonMB.h"

namespace engine {
class Light;
}

namespace straddle {

class SunLight : public SingletonMB<SunLight> {
public:
  void Describe(Fields& fields) override;

  void Init(float intensity, Color color, Vector3 rotation);

  // --- Authored ---
  Light* m_Light = nullptr;
};

}  // namespace straddle
