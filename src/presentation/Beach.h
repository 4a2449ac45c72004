#pragma once
// Beach: the sand under the track, coloured by the level's zoning. The
// scene's one instance.
//
//   SetColors(albedo, emissive)   the main colour and "_EmissionColor" of the
//                     beach renderer's own material copy
//   EnableLights(b)   shows or hides the object holding the beach's lights

#include "engine/Math.h"
#include "framework/SingletonMB.h"

namespace engine {
class Renderer;
}

namespace straddle {

class Beach : public SingletonMB<Beach> {
public:
  static constexpr const char* c_ColorProperty = "_Color";
  static constexpr const char* c_EmissionProperty = "_EmissionColor";

  void Describe(Fields& fields) override;

  void SetColors(Color albedo, Color emissive);
  void EnableLights(bool enable);

  // --- Authored ---
  GameObject* m_Lights = nullptr;  // may be absent
  Renderer* m_BeachRenderer = nullptr;
};

}  // namespace straddle
