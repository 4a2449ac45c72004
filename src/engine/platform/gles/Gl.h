#pragma once
// The one place the renderer takes OpenGL ES 3.0 from. Only plain GLES 3.0
// calls are used, so the same code runs on WebGL 2.

#include <GLES3/gl3.h>
