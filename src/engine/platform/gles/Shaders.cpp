/*
 * Holds the GLSL sources as raw strings and one helper that switches their #ifdef parts on. Each
 * vertex string pairs with the fragment string after it: the out and in names must match, and the
 * fixed layout locations must match the attributes the renderers set up. A source reaches the
 * driver through ShaderProgram::Build, where one changed by WithDefine becomes a separate program,
 * so a define is settled at build time while uniforms and flat inputs choose among what was built
 * in.
 */
#include "engine/platform/gles/Shaders.h"

namespace engine::gles::shaders {

// The mat4 takes four locations and the mat3 three, so a new attribute can't reuse 3 to 9. The
// normal matrix comes ready per instance instead of being worked out for each vertex. v_Normal
// leaves here at any length, because interpolation would shorten it anyway and the fragment stage
// normalizes it. LOOK_PER_INSTANCE has to be set for both scene stages or for neither, or the
// fragment stage reads inputs that nothing writes.
const char* const c_SceneVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
// Per instance: pieces that share a mesh and their material's shading are
// drawn in one call, so each carries its pose (and in the LOOK_PER_INSTANCE
// build its colours; the other takes one look as uniforms).
layout(location = 3) in mat4 a_Model;         // locations 3-6
layout(location = 7) in mat3 a_NormalMatrix;  // locations 7-9
#ifdef LOOK_PER_INSTANCE
layout(location = 10) in vec4 a_Color;
layout(location = 11) in vec4 a_PassedColor;
layout(location = 12) in vec4 a_Emission;     // rgb already scaled by _Intensity (zero without _EMISSION); w: passed boundary z
flat out vec4 v_Color;
flat out vec4 v_PassedColor;
flat out vec4 v_Emission;
#endif
uniform mat4 u_ViewProjection;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_Uv;
void main() {
  vec4 world = a_Model * vec4(a_Position, 1.0);
  v_World = world.xyz;
  v_Normal = a_NormalMatrix * a_Normal;
  v_Uv = a_Uv;
#ifdef LOOK_PER_INSTANCE
  v_Color = a_Color;
  v_PassedColor = a_PassedColor;
  v_Emission = a_Emission;
#endif
  gl_Position = u_ViewProjection * world;
}
)";

const char* const c_SceneFragment = R"(#version 300 es
precision highp float;
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
// The look: the passed colour shows below world z = emission.w (the lowest
// float without a passed colour).
#ifdef LOOK_PER_INSTANCE
flat in vec4 v_Color;
flat in vec4 v_PassedColor;
flat in vec4 v_Emission;
#define LOOK_COLOR v_Color
#define LOOK_PASSED v_PassedColor
#define LOOK_EMISSION v_Emission
#else
uniform vec4 u_Color;
uniform vec4 u_PassedColor;
uniform vec4 u_Emission;
#define LOOK_COLOR u_Color
#define LOOK_PASSED u_PassedColor
#define LOOK_EMISSION u_Emission
#endif
uniform int u_Shading;          // 0 unlit, 1 lit, 2 outline
uniform float u_AlphaMax;
uniform float u_RimPower;
uniform float u_RimStrength;
uniform vec4 u_Outline;         // thickness, radius, circle (0/1), soft edges (0 none, 1 radial, 2 column)
uniform vec2 u_OutlineScale;    // the outline object's size, so squares keep even borders
uniform vec3 u_LightDirection;  // the way the light travels
uniform vec3 u_LightColor;      // colour × intensity
uniform vec3 u_Ambient;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_Fog;             // start, end, enabled (0/1)
out vec4 o_Color;

// Keeps the band of an outline: a circle of u_Outline.y, or the square's rim.
bool InOutline() {
  float thickness = u_Outline.x;
  if (u_Outline.z > 0.5) {
    float d = length(v_Uv - 0.5);
    return abs(d - u_Outline.y) <= thickness * 0.5;
  }
  vec2 size = max(u_OutlineScale, vec2(1e-4));
  vec2 edge = min(v_Uv, 1.0 - v_Uv) * size;
  return min(edge.x, edge.y) <= thickness;
}

// Glows and beams of light fade out towards their edges instead of ending
// in a hard outline: a quad from its centre (radial), a cylinder towards its
// silhouette and its top (column; its end caps are not drawn).
float Softness() {
  if (u_Outline.w < 0.5) return 1.0;
  if (u_Outline.w < 1.5) return 1.0 - smoothstep(0.0, 0.5, length(v_Uv - 0.5));
  vec3 n = normalize(v_Normal);
  if (abs(n.y) > 0.5) return 0.0;
  float facing = abs(dot(n, normalize(u_CameraPosition - v_World)));
  float along = 1.0 - v_Uv.y;
  return facing * facing * along * along;
}

void main() {
  if (u_Shading == 2 && !InOutline()) discard;
  vec4 albedo = v_World.z < LOOK_EMISSION.w ? LOOK_PASSED : LOOK_COLOR;
  vec3 colour = albedo.rgb;
  if (u_Shading == 1) {
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 toCamera = normalize(u_CameraPosition - v_World);
    float lambert = max(dot(n, -u_LightDirection), 0.0);
    float rim = pow(1.0 - max(dot(n, toCamera), 0.0), u_RimPower) * u_RimStrength;
    colour = albedo.rgb * (u_Ambient + u_LightColor * lambert) + rim * u_LightColor;
  }
  colour += LOOK_EMISSION.rgb;
  if (u_Fog.z > 0.5) {
    float d = distance(v_World, u_CameraPosition);
    float keep = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
    colour = mix(u_FogColor, colour, keep);
  }
  float alpha = min(albedo.a, u_AlphaMax) * Softness();
  if (u_Outline.w > 0.5 && alpha <= 0.0) discard;
  o_Color = vec4(colour, alpha);
}
)";

// One triangle reaching to 3 covers the whole clip square without a diagonal seam. Its corners
// come from gl_VertexID, so the draw needs no attributes, just three vertices starting at index 0.
// Since z equals w the depth is exactly 1, and against a buffer cleared to 1 the depth test must
// accept equal values or no sky appears.
const char* const c_SkyVertex = R"(#version 300 es
const vec2 c_Corners[3] = vec2[3](vec2(-1.0, -1.0), vec2(3.0, -1.0), vec2(-1.0, 3.0));
out vec2 v_Ndc;
void main() {
  v_Ndc = c_Corners[gl_VertexID];
  // On the far plane: drawn after the opaque pieces, it fills only what they left.
  gl_Position = vec4(v_Ndc, 1.0, 1.0);
}
)";

// u_Right and u_Up carry the half extents, so v_Ndc at -1 or 1 gives the ray through the edge of
// the view. The ray is turned rather than the dome: with u_Rotation at a quarter turn, a look
// along +z samples the dome at -x. The top colour is complete at d.y = 0.75, about 49 degrees up,
// and the bottom colour at 30 degrees down. The azimuth factors 3 and 7 must stay whole numbers,
// or the bands would break where atan jumps from pi to -pi.
const char* const c_SkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_Ndc;
uniform vec3 u_Right;     // camera axes scaled by the half extents of the view
uniform vec3 u_Up;
uniform vec3 u_Forward;
uniform float u_Rotation; // radians about +y
uniform vec3 u_Top;
uniform vec3 u_Horizon;
uniform vec3 u_Bottom;
uniform vec3 u_Sun;
out vec4 o_Color;
void main() {
  vec3 d = normalize(u_Forward + v_Ndc.x * u_Right + v_Ndc.y * u_Up);
  float c = cos(u_Rotation), s = sin(u_Rotation);
  d = vec3(c * d.x - s * d.z, d.y, s * d.x + c * d.z);
  // Both halves leave the horizon colour with zero slope, so the horizon
  // shows no crease; the top colour is reached well before the zenith.
  vec3 colour = d.y >= 0.0 ? mix(u_Horizon, u_Top, smoothstep(0.0, 0.75, d.y))
                           : mix(u_Horizon, u_Bottom, smoothstep(0.0, 0.5, -d.y));
  // A sun and soft bands fixed to the dome, so that its turning shows.
  vec3 sunDirection = normalize(vec3(0.0, 0.35, 1.0));
  colour += u_Sun * (pow(max(dot(d, sunDirection), 0.0), 400.0) + 0.25 * pow(max(dot(d, sunDirection), 0.0), 12.0));
  float azimuth = atan(d.x, d.z);
  float band = smoothstep(0.0, 0.25, d.y) * smoothstep(0.6, 0.2, d.y);
  colour += vec3(0.05) * band * (0.5 + 0.5 * sin(azimuth * 3.0 + sin(azimuth * 7.0)));
  o_Color = vec4(colour, 1.0);
}
)";

// No model matrix is applied: the quad is already turned to the camera when its vertices arrive.
// a_Corner serves just the falloff and doesn't move the vertex.
const char* const c_ParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 a_Position;  // world, the quad's corner already placed
layout(location = 1) in vec2 a_Corner;    // -1..1 across and along the quad
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProjection;
out vec2 v_Corner;
out vec4 v_Color;
out vec3 v_World;
void main() {
  v_Corner = a_Corner;
  v_Color = a_Color;
  v_World = a_Position;
  gl_Position = u_ViewProjection * vec4(a_Position, 1.0);
}
)";

// The disc is full up to 0.35 of the half width and gone at 1, so the quad's corners, at length
// 1.41, are discarded. Fog on additive light acts through alpha: a keep of 0.25 turns 0.8 into
// 0.2. That shows only under a blend that weights the source by its alpha.
const char* const c_ParticleFragment = R"(#version 300 es
precision highp float;
in vec2 v_Corner;
in vec4 v_Color;
in vec3 v_World;
uniform vec3 u_CameraPosition;
uniform vec3 u_FogColor;
uniform vec3 u_Fog;       // start, end, enabled (0/1)
uniform int u_Additive;   // additive light fades to nothing in fog, not to its colour
out vec4 o_Color;
void main() {
  // A soft disc; a streak's ends (|y| near 1) fade the same way.
  float falloff = 1.0 - smoothstep(0.35, 1.0, length(v_Corner));
  vec4 colour = vec4(v_Color.rgb, v_Color.a * falloff);
  if (u_Fog.z > 0.5) {
    float d = distance(v_World, u_CameraPosition);
    float keep = clamp((u_Fog.y - d) / max(u_Fog.y - u_Fog.x, 1e-4), 0.0, 1.0);
    if (u_Additive == 1) colour.a *= keep;
    else colour.rgb = mix(u_FogColor, colour.rgb, keep);
  }
  if (colour.a <= 0.002) discard;
  o_Color = colour;
}
)";

// Pixels map to clip space by position / screen * 2 - 1: x = 960 on a screen 1920 wide lands at 0.
// Depth is constant, so the order of drawing decides what covers what. The flat outputs take their
// value from one vertex of a triangle, so all the vertices of a quad must carry the same colour,
// shape and fill.
const char* const c_UiVertex = R"(#version 300 es
layout(location = 0) in vec2 a_Position;  // pixels, bottom-left origin
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec2 a_Local;     // 0..1 across the widget's rectangle
// Per quad, so that the quads of many widgets share one call:
layout(location = 3) in vec4 a_Color;
layout(location = 4) in vec4 a_Shape;     // the rectangle in pixels, rounded corner radius in pixels, mode
layout(location = 5) in vec4 a_Fill;      // method (0 none, 1 horizontal, 2 vertical, 3 radial), origin, amount, clockwise
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec2 v_Local;
flat out vec4 v_Color;
flat out vec4 v_Shape;
flat out vec4 v_Fill;
void main() {
  v_Uv = a_Uv;
  v_Local = a_Local;
  v_Color = a_Color;
  v_Shape = a_Shape;
  v_Fill = a_Fill;
  gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The defines must cover what the quads ask for. Without UI_RADIAL a radial fill shows whole,
// without UI_SHAPES a circle becomes a full rectangle, and without UI_SAMPLES the texel is plain
// white. In the radial fill with origin 0 and clockwise set, the left side's middle gives a =
// 0.25, so it appears once the amount reaches a quarter; adding two turns keeps mod's input
// positive. Both shapes fade over one pixel: on the edge itself coverage is 0.5, half a pixel
// inside it is 1.
const char* const c_UiFragment = R"(#version 300 es
precision highp float;
in vec2 v_Uv;
in vec2 v_Local;
flat in vec4 v_Color;
flat in vec4 v_Shape;      // size, corner, mode: 0 texture, 1 circle, 2 rounded rectangle, 3 text, 4 plain colour
flat in vec4 v_Fill;
uniform sampler2D u_Texture;
out vec4 o_Color;

const float c_Tau = 6.28318530718;

bool Filled() {
  int method = int(v_Fill.x + 0.5);
  int origin = int(v_Fill.y + 0.5);
  float amount = v_Fill.z;
  if (method == 1) return origin == 0 ? v_Local.x <= amount : v_Local.x >= 1.0 - amount;
  if (method == 2) return origin == 0 ? v_Local.y <= amount : v_Local.y >= 1.0 - amount;
#ifdef UI_RADIAL
  if (method == 3) {
    // The angle from the origin side (0 bottom, 1 right, 2 top, 3 left), swept
    // clockwise or not, as a fraction of the turn.
    vec2 p = v_Local - 0.5;
    float clockwise = -atan(p.x, -p.y);  // 0 at the bottom, a quarter turn at the left
    float start = float(origin) * -0.25 * c_Tau;
    float a = v_Fill.w > 0.5 ? clockwise - start : start - clockwise;
    a = mod(a + 2.0 * c_Tau, c_Tau) / c_Tau;
    return a <= amount;
  }
#endif
  return true;
}

void main() {
  int mode = int(v_Shape.w + 0.5);
  // Textures have no mipmaps, so level 0 is what an implicit level would
  // pick; an explicit one may be read where neighbours take other branches.
#ifdef UI_SAMPLES
  vec4 texel = (mode == 0 || mode == 3) ? textureLod(u_Texture, v_Uv, 0.0) : vec4(1.0);
#else
  vec4 texel = vec4(1.0);
#endif
  // Before any pixel is discarded: the text's edge width compares neighbours.
  float width = max(fwidth(texel.r), 1e-3) * 0.75;
  if (!Filled()) discard;
  float coverage = 1.0;
  vec4 colour = v_Color;
  vec2 size = v_Shape.xy;
  if (mode == 0) {
    colour *= texel;
#ifdef UI_SHAPES
  } else if (mode == 1) {
    vec2 p = (v_Local - 0.5) * size;
    float r = 0.5 * min(size.x, size.y);
    coverage = clamp(r - length(p) + 0.5, 0.0, 1.0);
  } else if (mode == 2) {
    vec2 p = abs((v_Local - 0.5) * size);
    vec2 q = p - (0.5 * size - vec2(v_Shape.z));
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_Shape.z;
    coverage = clamp(0.5 - d, 0.0, 1.0);
#endif
  } else if (mode == 3) {
    coverage = smoothstep(0.5 - width, 0.5 + width, texel.r);
  }
  o_Color = vec4(colour.rgb, colour.a * coverage);
}
)";

// The result is a new string, so it must outlive any c_str() taken from it. Calls can be chained:
// each puts its define directly after the first line, ahead of those added earlier.
std::string WithDefine(const char* source, const char* define) {
  const std::string text = source;
  // The source needs a line break after #version. Were there none, npos + 1 would wrap to 0 and
  // the define would land in front of everything.
  const size_t line = text.find('\n') + 1;  // after #version, which must come first
  return text.substr(0, line) + "#define " + define + "\n" + text.substr(line);
}

}  // namespace engine::gles::shaders
