#pragma once
/// The OpenGL ES 3.0 API, from the same header on desktop (Mesa) and web (emscripten).

#include <GLES3/gl3.h>
