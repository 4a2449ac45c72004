#pragma once
// Shaders: the GLSL ES 3.00 sources of the renderer's programs.
//
//   scene   every mesh; u_Shading picks unlit (0), lit (1) or outline (2);
//           built twice: with LOOK_PER_INSTANCE each instance brings its
//           colours (pieces of one mesh in many colours, one call), without
//           one look comes as uniforms, which spares every vertex the outputs
//           a software rasterizer pays for
//   sky     a full-screen gradient dome, turned about the vertical axis
//   particle camera-facing quads of particle systems, soft round or streaked,
//           fogged like the scene
//   ui      widget quads: textured, circle, rounded rectangle, text (SDF) or
//           plain, with horizontal, vertical and radial fills; UI_SAMPLES,
//           UI_RADIAL and UI_SHAPES build in the texture, the radial fill and
//           the two shapes, for the calls that need them

#include <string>

namespace engine::gles::shaders {

// source with "#define define" after its #version line.
std::string WithDefine(const char* source, const char* define);

extern const char* const c_SceneVertex;
extern const char* const c_SceneFragment;
extern const char* const c_SkyVertex;
extern const char* const c_SkyFragment;
extern const char* const c_ParticleVertex;
extern const char* const c_ParticleFragment;
extern const char* const c_UiVertex;
extern const char* const c_UiFragment;

}  // namespace engine::gles::shaders
