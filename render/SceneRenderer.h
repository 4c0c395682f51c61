#pragma once
/// SceneRenderer: draws the 3D world of the current engine as one camera sees it.
///
/// Design
/// - Reads only engine state: the graphics system's lists (mesh renderers, trails, particle
///   systems, lights), RenderSettings and the camera. It knows no game type.
/// - Order: sky gradient (no depth), opaque meshes, blob shadows, transparent meshes (far to
///   near), trail ribbons, particles.
/// - Opaque meshes are sorted by (mesh kind, texture) and each run is one instanced draw, so
///   a level of hundreds of boxes costs a handful of draw calls. Transparent meshes are
///   sorted far to near and consecutive ones of the same kind share a draw. Objects outside
///   the view (by a bounding sphere against the frustum) are skipped.
/// - Blob shadows: each blob-shadow mesh finds the highest flat box or plane top under its
///   centre and gets a soft dark disc there, fading and widening with the height; discs on
///   the same spot (a stack) merge into one. All discs are one instanced draw multiplied
///   onto the picture.
/// - Trails are ribbons facing the camera built on the CPU, all in one draw in their sorting
///   order; particles are camera-facing squares, all in one instanced draw.
/// - The camera's view matrix mirrors x (engine/graphics/Camera.cpp), which flips triangle
///   winding on screen: the front face follows the sign of the view's determinant.
/// - Every list and buffer is a member reused from frame to frame: once warm, a frame
///   allocates nothing.

#include <vector>

#include <glm/glm.hpp>

#include "engine/graphics/MeshRenderer.h"
#include "render/DrawCounter.h"
#include "render/GlProgram.h"
#include "render/PrimitiveMesh.h"
#include "render/QualityPreset.h"
#include "render/TextureCache.h"

namespace engine {
class Camera;
class TrailRenderer;
}  // namespace engine

namespace render {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Builds programs and meshes on the current GL context; false (logged) on failure.
  bool Initialize();
  /// Draws the world seen by `camera` into the bound framebuffer, whose viewport is set and
  /// has the aspect `aspect` (width / height).
  void Draw(const engine::Camera& camera, float aspect, const QualityPreset& quality,
            DrawCounter& counter);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 emission;  // rgb glow, a: lit
  };
  struct Item {  // one mesh renderer to draw this frame
    int kind;
    GLuint texture;
    float depth;  // distance along the view, for sorting transparent items
    float blob;   // darkness of its blob shadow, 0..1 (MeshRenderer::blobStrength)
    Instance instance;
  };
  struct Receiver {      // a flat top blob shadows may fall on
    glm::vec2 min, max;  // world x, z
    float top;           // world y
  };
  struct Blob {
    glm::vec4 centre;  // ground point, radius
    float strength;
  };
  struct TrailVertex {
    glm::vec3 position;
    glm::vec4 color;
    float side;
  };
  struct ParticleInstance {
    glm::vec4 centre;  // position, size
    glm::vec4 color;
    float spin;
  };

  void Collect(const glm::mat4& viewProjection, const glm::mat4& view,
               const QualityPreset& quality);
  void PlaceBlobs();
  void DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
               DrawCounter& counter);
  void DrawItems(std::vector<Item>& items, bool transparent, DrawCounter& counter);
  void DrawBlobs(DrawCounter& counter);
  void BuildTrails(const glm::vec3& cameraPosition);
  void DrawTrails(DrawCounter& counter);
  void BuildParticles();
  void DrawParticles(const engine::Camera& camera, DrawCounter& counter);
  void SetWorldUniforms(const GlProgram& program, const glm::mat4& viewProjection,
                        const glm::vec3& cameraPosition) const;
  void UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

  GlProgram meshProgram_, skyProgram_, blobProgram_, trailProgram_, particleProgram_;
  MeshBuffers meshes_[kMeshKindCount];
  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  GLuint emptyVao_ = 0;
  GLuint blobVao_ = 0, blobCorners_ = 0, blobInstances_ = 0;
  size_t blobCapacity_ = 0;
  GLuint trailVao_ = 0, trailBuffer_ = 0;
  size_t trailCapacity_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  size_t particleCapacity_ = 0;
  TextureCache textures_;
  bool ready_ = false;

  // Per-frame lists, reused.
  std::vector<Item> opaque_;
  std::vector<Item> transparent_;
  std::vector<Instance> instances_;
  std::vector<Blob> blobs_;
  std::vector<Receiver> receivers_;
  std::vector<Item> casters_;  // blob-shadow meshes (their instance gives the place)
  std::vector<TrailVertex> trailVertices_;
  std::vector<const engine::TrailRenderer*> trailOrder_;
  std::vector<ParticleInstance> particles_;
  glm::mat4 viewProjection_{1.f};
  glm::vec3 cameraPosition_{0.f};
};

}  // namespace render
