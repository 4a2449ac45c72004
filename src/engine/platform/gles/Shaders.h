#pragma once
// Shaders: the GLSL ES 3.00 sources of the renderer's programs.
//
//   scene   every mesh; u_Shading picks unlit (0), lit (1) or outline (2)
//   sky     a full-screen gradient dome, turned about the vertical axis
//   particle camera-facing quads of particle systems, soft round or streaked,
//           fogged like the scene
//   ui      widget quads: textured, circle, rounded rectangle or text (SDF),
//           with horizontal, vertical and radial fills

namespace engine::gles::shaders {

extern const char* const c_SceneVertex;
extern const char* const c_SceneFragment;
extern const char* const c_SkyVertex;
extern const char* const c_SkyFragment;
extern const char* const c_ParticleVertex;
extern const char* const c_ParticleFragment;
extern const char* const c_UiVertex;
extern const char* const c_UiFragment;

}  // namespace engine::gles::shaders
