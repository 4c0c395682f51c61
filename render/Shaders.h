#pragma once
/// The GLSL ES 3.00 sources of every program the renderer uses. They compile unchanged on
/// Mesa (desktop, tests) and on WebGL2 (the browser build).

namespace render::shaders {

/// Lit, fogged, instanced primitive meshes (boxes get darker edges and a lighter top).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The sky gradient behind everything, a full-screen triangle.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Soft round shadows on the ground, instanced quads multiplied onto the picture.
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
/// Trail ribbons, built on the CPU each frame.
extern const char* const kTrailVertex;
extern const char* const kTrailFragment;
/// Camera-facing particle squares, instanced.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// Interface quads: sprites from the atlas, rounded boxes, and text from a distance field.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
