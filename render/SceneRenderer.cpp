/*
 * Draws the 3D world of one frame with OpenGL ES: sky, meshes, soft shadows, trails and particles,
 * in that order apart from transparent meshes, which come after the shadows. Initialize has to
 * succeed once on the current context before Draw does anything. Draw first turns the scene into
 * CPU lists (Collect, PlaceBlobs, BuildTrails, BuildParticles), sorts them, and then uploads and
 * submits them. Those lists are members, refilled on each Draw, and later steps depend on earlier
 * ones: shadows need the casters and receivers Collect found, and DrawItems needs the instance
 * buffer to hold opaque instances before transparent ones.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GraphicsSystem.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/RenderSettings.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/platform/Log.h"
#include "render/Shaders.h"

namespace render {
namespace {

using engine::MeshKind;

// Half size of each unit primitive in its own axes.
glm::vec3 LocalHalfExtents(MeshKind kind) {
  switch (kind) {
    case MeshKind::Capsule:
      // The capsule's two half spheres of radius 0.5 are centred at y = -0.5 and 0.5, so it
      // reaches 1 unit up and down.
      return {0.5f, 1.f, 0.5f};
    case MeshKind::Plane:
      return {0.5f, 0.f, 0.5f};
    case MeshKind::Quad:
      return {0.5f, 0.5f, 0.f};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

// Half size of the world box around a primitive under `model`.
glm::vec3 WorldHalfExtents(const glm::mat4& model, MeshKind kind) {
  const glm::vec3 h = LocalHalfExtents(kind);
  glm::vec3 e(0.f);
  // Each model column is a local axis in world space; adding their absolute values, weighted by
  // the half sizes, gives the box that holds every rotated corner. A unit cube turned 45 degrees
  // about y gets 0.5 * 0.707 + 0.5 * 0.707 = 0.707 in x and z. For round shapes the box can be
  // larger than needed.
  for (int axis = 0; axis < 3; ++axis) e += glm::abs(glm::vec3(model[axis])) * h[axis];
  return e;
}

// Tells DrawItems whether back faces can be culled. A plane or quad is a single sheet, so culling
// would make it vanish when seen from behind.
bool ClosedShape(MeshKind kind) {
  return kind != MeshKind::Plane && kind != MeshKind::Quad;
}

// The six clip planes of a view-projection matrix in world space, with normals pointing inwards,
// used by Collect to drop meshes outside the view.
struct Frustum {
  glm::vec4 planes[6];

  explicit Frustum(const glm::mat4& m) {
    // glm stores columns first, so m[column][row] has to be gathered across columns to get a row.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. Written with
    // rows, -w <= x is dot(r3 + r0, point) >= 0, which is the left plane; the others follow the
    // same pattern.
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Dividing by the normal's length makes the plane equation give a distance in world units,
    // which Sees needs to compare it with a radius.
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }

  // Rejects a sphere only when it lies wholly behind one plane. A sphere near a frustum corner can
  // pass without being visible, which costs a draw but never hides a visible mesh.
  bool Sees(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
};

// Turns the fog settings into the number sent as uFog.x: 0 for no fog, then 1, 2 and 3 for the
// three modes. The mesh, blob, trail and particle programs receive it through SetWorldUniforms.
float FogModeValue(const engine::RenderSettings& s) {
  if (!s.fog) return 0.f;
  switch (s.fogMode) {
    case engine::FogMode::Linear:
      return 1.f;
    case engine::FogMode::Exponential:
      return 2.f;
    case engine::FogMode::ExponentialSquared:
      return 3.f;
  }
  return 1.f;
}

// A spin that stays with a particle: its lifetime and size are drawn at random at birth.
float SpinOf(const engine::Particle& p) {
  // The fraction of a weighted sum serves as a random number without storing one. Lifetime 1 and
  // start size 0.5 give 12.9898 + 39.1165 = 52.1063, so the seed is 0.1063: the particle starts at
  // 0.668 radians and turns at 1.82 radians per unit of age, backwards because the seed is below
  // 0.5.
  const float seed = std::fmod(p.lifetime * 12.9898f + p.startSize * 78.233f, 1.f);
  return seed * 6.2831853f + p.age * (1.5f + 3.f * seed) * (seed < 0.5f ? -1.f : 1.f);
}

// Points attributes 3 to 8 at the instance data starting with `firstInstance`. The target vertex
// array and the instance buffer must both be bound. OpenGL ES 3.0 has no base-instance draw, so a
// batch in the middle of the buffer is reached by moving these pointers.
void InstanceAttributes(size_t firstInstance) {
  // 64 bytes of matrix and two 16-byte vectors make 96, so instance 10 starts at byte 960 and its
  // color at 1024. The layout has to match Instance exactly.
  const size_t stride = sizeof(glm::mat4) + 2 * sizeof(glm::vec4);
  const size_t base = firstInstance * stride;
  for (int column = 0; column < 4; ++column) {
    glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(base + column * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(base + sizeof(glm::mat4)));
  glVertexAttribPointer(
      8, 4, GL_FLOAT, GL_FALSE, stride,
      reinterpret_cast<const void*>(base + sizeof(glm::mat4) + sizeof(glm::vec4)));
}

}  // namespace

// Deletes the GL objects, so the context they were made on must still be current.
SceneRenderer::~SceneRenderer() {
  for (MeshBuffers& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  GLuint vaos[] = {emptyVao_, blobVao_, trailVao_, particleVao_};
  glDeleteVertexArrays(4, vaos);
  GLuint buffers[] = {instanceBuffer_, blobCorners_,     blobInstances_,
                      trailBuffer_,    particleCorners_, particleInstances_};
  glDeleteBuffers(6, buffers);
}

// Builds the programs, then the vertex arrays and buffers. The && chain stops at the first program
// that fails; ready_ is then false, no buffers are made and Draw returns at once.
bool SceneRenderer::Initialize() {
  using namespace shaders;
  ready_ = meshProgram_.Build("mesh", kMeshVertex, kMeshFragment) &&
           skyProgram_.Build("sky", kSkyVertex, kSkyFragment) &&
           blobProgram_.Build("blob", kBlobVertex, kBlobFragment) &&
           trailProgram_.Build("trail", kTrailVertex, kTrailFragment) &&
           particleProgram_.Build("particle", kParticleVertex, kParticleFragment);
  if (!ready_) return false;

  // Made before the loop because each mesh's vertex array records this buffer as the source of its
  // instance attributes.
  glGenBuffers(1, &instanceBuffer_);
  for (MeshKind kind : kAllMeshKinds) {
    const PrimitiveMesh mesh = BuildPrimitiveMesh(kind);
    // The slot is the enumeration value, the same number Collect stores in Item::kind and
    // DrawItems looks up.
    MeshBuffers& m = meshes_[static_cast<int>(kind)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
    glBufferData(GL_ARRAY_BUFFER, mesh.vertices.size() * sizeof(MeshVertex), mesh.vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.indices);
    // The index buffer binding belongs to the bound vertex array, so this has to happen while
    // m.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, mesh.indices.size() * sizeof(uint16_t),
                 mesh.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // glVertexAttribPointer records the array buffer bound at the time of the call. Switching here
    // makes locations 0 to 2 read the mesh's vertices and 3 to 8 read the shared instances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int location = 3; location <= 8; ++location) {
      glEnableVertexAttribArray(location);
      // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
      glVertexAttribDivisor(location, 1);
    }
    InstanceAttributes(0);
  }

  // OpenGL ES lets a draw run with no attributes enabled; DrawSky binds this array so that no
  // mesh's attributes take part.
  glGenVertexArrays(1, &emptyVao_);

  // Blob shadows and particles: a corner quad drawn once per instance.
  const float blobCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &blobVao_);
  glBindVertexArray(blobVao_);
  glGenBuffers(1, &blobCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, blobCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(blobCorners), blobCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &blobInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, blobInstances_);
  glEnableVertexAttribArray(1);
  // Four floats from `centre`: the world position and, in w, the radius that PlaceBlobs computed.
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Blob),
                        reinterpret_cast<const void*>(offsetof(Blob, centre)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(Blob),
                        reinterpret_cast<const void*>(offsetof(Blob, strength)));
  glVertexAttribDivisor(2, 1);

  // This quad is one unit across while the blob quad is two, since a particle instance carries its
  // size and a blob instance its radius.
  const float particleCorners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                                   -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(particleCorners), particleCorners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &particleInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
  const GLsizei ps = sizeof(ParticleInstance);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ps,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, centre)));
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, ps,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, ps,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, spin)));
  glVertexAttribDivisor(3, 1);

  glGenVertexArrays(1, &trailVao_);
  glBindVertexArray(trailVao_);
  glGenBuffers(1, &trailBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, trailBuffer_);
  // No divisors here: BuildTrails writes finished world-space triangles, so each attribute
  // advances per vertex.
  const GLsizei ts = sizeof(TrailVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, ts,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, ts,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, ts,
                        reinterpret_cast<const void*>(offsetof(TrailVertex, side)));

  glBindVertexArray(0);
  return true;
}

// Replaces the contents of a per-frame buffer and leaves it bound to GL_ARRAY_BUFFER. The buffer
// keeps its name, so the vertex arrays that refer to it stay valid.
void SceneRenderer::UploadStream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Growing at least twofold keeps reallocation rare: from 1000 bytes, a need for 1200 gives 2000
  // and a need for 3000 gives 3000. Capacity never shrinks.
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  // Orphaning the old storage lets the driver keep drawing from it while we fill anew.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Sorts the scene's meshes into opaque and transparent items to draw, plus the receivers and
// casters PlaceBlobs works from. The lists are cleared before the null check, so without a
// graphics system nothing from the last frame is drawn again.
void SceneRenderer::Collect(const glm::mat4& viewProjection, const glm::mat4& view,
                            const QualityPreset& quality) {
  opaque_.clear();
  transparent_.clear();
  receivers_.clear();
  casters_.clear();
  engine::GraphicsSystem* graphics = engine::GraphicsSystem::Current();
  if (graphics == nullptr) return;
  const Frustum frustum(viewProjection);
  for (const engine::MeshRenderer* renderer : graphics->MeshRenderers()) {
    const engine::Material& material = *renderer->GetMaterial();
    const MeshKind kind = renderer->mesh;
    Item item;
    item.kind = static_cast<int>(kind);
    item.instance.model = renderer->GetTransform()->LocalToWorld();
    item.instance.color = material.color;
    // The fourth component is a flag, not an emission channel: 1 for lit materials, 0 for unlit
    // ones.
    item.instance.emission = glm::vec4(material.emission, material.lit ? 1.f : 0.f);
    const glm::mat4& model = item.instance.model;
    const glm::vec3 centre(model[3]);
    const glm::vec3 half = WorldHalfExtents(model, kind);

    // Receivers are gathered before the alpha and frustum tests below, so a floor that is
    // invisible or out of view still catches shadows. Meshes that cast a blob are left out as
    // receivers.
    if (!material.IsTransparent() && (kind == MeshKind::Box || kind == MeshKind::Plane) &&
        !renderer->blobShadow) {
      // Only flat, upright tops catch blob shadows.
      const glm::vec3 up = glm::normalize(glm::vec3(model[1]));
      // 0.97 is the cosine of about 14 degrees, the largest tilt accepted. The absolute value lets
      // a box turned upside down count too.
      if (std::abs(up.y) > 0.97f)
        receivers_.push_back({glm::vec2(centre.x - half.x, centre.z - half.z),
                              glm::vec2(centre.x + half.x, centre.z + half.z), centre.y + half.y});
    }
    if (material.color.a <= 0.f) continue;
    // The length of the half size is the radius of a sphere around the whole box, 0.866 for a unit
    // cube.
    if (!frustum.Sees(centre, glm::length(half))) continue;
    bool blended = material.IsTransparent();
    item.texture = 0;
    if (!material.texturePath.empty()) {
      // A translucent texture moves the mesh to the blended pass even when its material counts as
      // opaque.
      const CachedTexture& texture = textures_.Get(material.texturePath);
      item.texture = texture.id;
      blended = blended || texture.translucent;
    }
    // View space looks along -z, so the sign is flipped to make depth grow away from the camera,
    // as the far-to-near sort in Draw expects.
    item.depth = -(view * glm::vec4(centre, 1.f)).z;
    item.blob = std::clamp(renderer->blobStrength, 0.f, 1.f);
    if (renderer->blobShadow && quality.blobShadows) casters_.push_back(item);
    (blended ? transparent_ : opaque_).push_back(item);
  }
}

// Gives each caster a shadow on the highest receiver below its centre, and none when there is no
// such receiver. It reads the lists Collect filled, so it has to run after it.
void SceneRenderer::PlaceBlobs() {
  blobs_.clear();
  for (const Item& caster : casters_) {
    const glm::mat4& model = caster.instance.model;
    const glm::vec3 centre(model[3]);
    const glm::vec3 half = WorldHalfExtents(model, static_cast<MeshKind>(caster.kind));
    const float bottom = centre.y - half.y;
    float top = -1e30f;
    for (const Receiver& r : receivers_) {
      // Receiver corners are 2D, so their y holds world z. Only the caster's centre is tested: an
      // object hanging over an edge has its whole shadow or none.
      if (centre.x < r.min.x || centre.x > r.max.x || centre.z < r.min.y || centre.z > r.max.y)
        continue;
      // The 0.1 margin lets an object sunk slightly into the ground still find it.
      if (r.top <= bottom + 0.1f && r.top > top) top = r.top;
    }
    if (top < -1e29f) continue;
    const float height = std::max(bottom - top, 0.f);
    // The shadow widens and fades with height. For a unit cube at full blob strength hovering 2
    // units up, the radius is 0.5 * 1.2 * 1.24 = 0.744 and the strength 0.45 * (1 - 2/6) = 0.3; at
    // 6 units the shadow is gone.
    const float radius = std::max(half.x, half.z) * 1.2f * (1.f + 0.12f * height);
    const float strength = 0.45f * caster.blob * std::clamp(1.f - height / 6.f, 0.f, 1.f);
    if (strength <= 0.f) continue;
    // A stack of things on one spot gets one shadow, the widest and darkest of them.
    bool merged = false;
    for (Blob& b : blobs_) {
      const glm::vec2 d(b.centre.x - centre.x, b.centre.z - centre.z);
      // Two shadows merge when they lie on the same surface, within 0.02, and their centres are
      // closer than 35% of the larger radius. The merged one stays at the first caster's position.
      if (std::abs(b.centre.y - (top + 0.01f)) < 0.02f &&
          glm::length(d) < 0.35f * std::max(b.centre.w, radius)) {
        b.centre.w = std::max(b.centre.w, radius);
        b.strength = std::max(b.strength, strength);
        merged = true;
        break;
      }
    }
    if (!merged) blobs_.push_back({glm::vec4(centre.x, top + 0.01f, centre.z, radius), strength});
  }
}

// `program` must already be in use, because glUniform writes to the current program. A uniform the
// program lacks has location -1, which GL ignores, so programs with different needs can share
// this.
void SceneRenderer::SetWorldUniforms(const GlProgram& program, const glm::mat4& viewProjection,
                                     const glm::vec3& cameraPosition) const {
  const engine::RenderSettings& settings = engine::RenderSettings::Current();
  glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(viewProjection));
  glUniform3fv(program.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(glm::vec3(settings.fogColor)));
  glUniform4f(program.Uniform("uFog"), FogModeValue(settings), settings.fogDensity,
              settings.fogStartDistance, settings.fogEndDistance);
}

// Gathers the frame on the CPU, then submits it: sky and opaque meshes, blob shadows, then the
// blended layers. It draws into whatever framebuffer and viewport are bound.
void SceneRenderer::Draw(const engine::Camera& camera, float aspect, const QualityPreset& quality,
                         DrawCounter& counter) {
  if (!ready_) return;
  const glm::mat4 view = camera.ViewMatrix();
  const glm::mat4 projection = camera.ProjectionMatrix(aspect);
  viewProjection_ = projection * view;
  cameraPosition_ = camera.GetTransform()->Position();

  {
    // Everything the frame needs is gathered first, so that the renderer's own work can be
    // timed apart from the driver's.
    BuildTimer timer(counter);
    Collect(viewProjection_, view, quality);
    // Counted from the full list, so meshes that Collect culled are included.
    if (engine::GraphicsSystem* g = engine::GraphicsSystem::Current())
      counter.meshes += static_cast<int>(g->MeshRenderers().size());
    PlaceBlobs();
    // Opaque instances by kind and texture, then transparent ones far to near, in one
    // upload.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
      // Puts equal kind and texture next to each other, which lets DrawItems draw each such run
      // with one call.
      return a.kind != b.kind ? a.kind < b.kind : a.texture < b.texture;
    });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // The order here is a contract with DrawItems, which finds transparent instances by skipping
    // opaque_.size() entries.
    instances_.clear();
    for (const Item& item : opaque_) instances_.push_back(item.instance);
    for (const Item& item : transparent_) instances_.push_back(item.instance);
    BuildTrails(cameraPosition_);
    if (quality.particles)
      BuildParticles();
    else
      particles_.clear();
  }

  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  // glClear leaves depth untouched while depth writes are masked off, so the mask has to be on
  // first.
  glDepthMask(GL_TRUE);
  glClearDepthf(1.f);
  glClear(GL_DEPTH_BUFFER_BIT);
  // The camera mirrors x: with a mirrored view, triangles wound counter-clockwise in the
  // world arrive clockwise on screen.
  glFrontFace(glm::determinant(glm::mat3(view)) < 0.f ? GL_CW : GL_CCW);
  glCullFace(GL_BACK);

  DrawSky(viewProjection_, cameraPosition_, counter);
  UploadStream(instanceBuffer_, instanceCapacity_, instances_.data(),
               instances_.size() * sizeof(Instance));

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  meshProgram_.Use();
  SetWorldUniforms(meshProgram_, viewProjection_, cameraPosition_);
  const engine::RenderSettings& settings = engine::RenderSettings::Current();
  // Without a main light the color stays black, so the light adds nothing, and the direction is
  // still a valid unit vector.
  glm::vec3 lightDirection(0.f, -1.f, 0.f), lightColor(0.f);
  if (const engine::Light* light = engine::Light::Main()) {
    lightDirection = light->Direction();
    lightColor =
        light->color * light->intensity * glm::vec3(settings.sunTint) * settings.sunIntensity;
  }
  glUniform3fv(meshProgram_.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
  glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(meshProgram_.Uniform("uAmbient"), 1,
               glm::value_ptr(glm::vec3(settings.ambientLight)));
  glUniform1i(meshProgram_.Uniform("uTexture"), 0);
  DrawItems(opaque_, false, counter);

  // Shadows darken colors already in the framebuffer, so they come after the opaque meshes and
  // before the transparent ones, which they must not darken.
  DrawBlobs(counter);

  if (!transparent_.empty()) {
    glEnable(GL_BLEND);
    // Alpha gets its own factors so the target's coverage is kept: 0.5 over an opaque pixel gives
    // 0.5 + 1 * 0.5 = 1, where the color factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended meshes are still hidden by opaque ones but write no depth, so they do not block the
    // trails and particles drawn after them.
    glDepthMask(GL_FALSE);
    // DrawBlobs may have switched programs. The uniforms set earlier stay with meshProgram_, so
    // making it current again is enough.
    meshProgram_.Use();
    DrawItems(transparent_, true, counter);
    glDepthMask(GL_TRUE);
  }

  DrawTrails(counter);
  DrawParticles(camera, counter);

  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

// Paints the background from the sky colors and the main light. Depth testing and writing are off,
// so the meshes drawn next cover it whatever their distance.
void SceneRenderer::DrawSky(const glm::mat4& viewProjection, const glm::vec3& cameraPosition,
                            DrawCounter& counter) {
  const engine::RenderSettings& settings = engine::RenderSettings::Current();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  skyProgram_.Use();
  glUniformMatrix4fv(skyProgram_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(skyProgram_.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(skyProgram_.Uniform("uTop"), 1, glm::value_ptr(glm::vec3(settings.skyTopColor)));
  glUniform3fv(skyProgram_.Uniform("uHorizon"), 1,
               glm::value_ptr(glm::vec3(settings.skyHorizonColor)));
  glm::vec3 sunDirection(0.f, 1.f, 0.f), sunColor(0.f);
  if (const engine::Light* light = engine::Light::Main()) {
    // The light's direction is the way its rays travel; the sky needs the way towards the sun,
    // hence the minus.
    sunDirection = -light->Direction();
    sunColor =
        light->color * light->intensity * glm::vec3(settings.sunTint) * settings.sunIntensity;
  }
  glUniform3fv(skyProgram_.Uniform("uSunDirection"), 1, glm::value_ptr(sunDirection));
  glUniform3fv(skyProgram_.Uniform("uSunColor"), 1, glm::value_ptr(sunColor));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counter.drawCalls;
  counter.triangles += 1;
  glDepthMask(GL_TRUE);
}

// Draws runs of neighbouring items that share kind and texture as one instanced call each. The
// caller has meshProgram_ in use, the instances uploaded and blending set. Transparent items are
// sorted by depth alone, so they batch only where neighbours happen to match.
void SceneRenderer::DrawItems(std::vector<Item>& items, bool transparent, DrawCounter& counter) {
  // With 40 opaque items, a transparent run starting at item 3 begins at instance 43, byte 4128 of
  // the buffer.
  const size_t base = transparent ? opaque_.size() : 0;
  size_t i = 0;
  while (i < items.size()) {
    size_t end = i + 1;
    while (end < items.size() && items[end].kind == items[i].kind &&
           items[end].texture == items[i].texture)
      ++end;
    const MeshKind kind = static_cast<MeshKind>(items[i].kind);
    const MeshBuffers& mesh = meshes_[items[i].kind];
    if (ClosedShape(kind))
      glEnable(GL_CULL_FACE);
    else
      glDisable(GL_CULL_FACE);
    glUniform1f(meshProgram_.Uniform("uBoxEdges"), kind == MeshKind::Box ? 1.f : 0.f);
    glUniform1f(meshProgram_.Uniform("uTextured"), items[i].texture != 0 ? 1.f : 0.f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, items[i].texture);
    glBindVertexArray(mesh.vao);
    // The array buffer binding is not part of a vertex array, so it has to be restored before
    // InstanceAttributes records it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    InstanceAttributes(base + i);
    const GLsizei count = static_cast<GLsizei>(end - i);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
    ++counter.drawCalls;
    counter.instances += count;
    // Multiplied before dividing: 10 boxes of 36 indices give 120 triangles.
    counter.triangles += count * mesh.indexCount / 3;
    i = end;
  }
}

// Draws the shadows PlaceBlobs left as one instanced call and puts blending, depth writes and
// polygon offset back for the passes that follow.
void SceneRenderer::DrawBlobs(DrawCounter& counter) {
  if (blobs_.empty()) return;
  UploadStream(blobInstances_, blobCapacity_, blobs_.data(), blobs_.size() * sizeof(Blob));
  blobProgram_.Use();
  SetWorldUniforms(blobProgram_, viewProjection_, cameraPosition_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The result is source times destination: a white fragment leaves the ground as it is and a
  // darker one dims it.
  glBlendFunc(GL_DST_COLOR, GL_ZERO);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the shadow towards the camera in depth. Together with the 0.01 lift from
  // PlaceBlobs this keeps it from flickering against the surface it lies on.
  glPolygonOffset(-1.f, -4.f);
  glBindVertexArray(blobVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(blobs_.size()));
  ++counter.drawCalls;
  counter.instances += static_cast<int>(blobs_.size());
  counter.triangles += 2 * static_cast<int>(blobs_.size());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Turns each trail into a ribbon of triangles facing the camera, so it has to be rebuilt whenever
// the camera moves.
void SceneRenderer::BuildTrails(const glm::vec3& cameraPosition) {
  trailVertices_.clear();
  engine::GraphicsSystem* graphics = engine::GraphicsSystem::Current();
  if (graphics == nullptr || graphics->Trails().empty()) return;
  // Sorts a copy, leaving the graphics system's own list in its order.
  trailOrder_.assign(graphics->Trails().begin(), graphics->Trails().end());
  // Few trails: an insertion sort keeps equal orders in enabling order and never allocates.
  for (size_t i = 1; i < trailOrder_.size(); ++i)
    for (size_t j = i; j > 0 && trailOrder_[j - 1]->sortingOrder > trailOrder_[j]->sortingOrder;
         --j)
      std::swap(trailOrder_[j - 1], trailOrder_[j]);

  trailVertices_.clear();
  for (const engine::TrailRenderer* trail : trailOrder_) {
    const int n = trail->PointCount();
    if (n < 2) continue;
    glm::vec3 prevLeft(0.f), prevRight(0.f);
    glm::vec4 prevColor(0.f);
    for (int i = 0; i < n; ++i) {
      const glm::vec3 p = trail->GetPoint(i).position;
      // The neighbours are clamped at the ends, so the first and last points take their direction
      // from a single segment.
      const glm::vec3 before = trail->GetPoint(std::max(i - 1, 0)).position;
      const glm::vec3 after = trail->GetPoint(std::min(i + 1, n - 1)).position;
      glm::vec3 tangent = before - after;
      // The cross product is perpendicular to both the trail and the line to the camera, so the
      // ribbon shows its full width.
      glm::vec3 side = glm::cross(tangent, cameraPosition - p);
      const float len = glm::length(side);
      // The side has no length when neighbouring points coincide or the trail runs straight at the
      // camera; a fixed axis avoids dividing by zero.
      if (len < 1e-6f)
        side = glm::vec3(1.f, 0.f, 0.f);
      else
        side /= len;
      const float age = trail->NormalizedAge(i);
      const glm::vec3 offset = side * (trail->WidthAt(age) * 0.5f);
      const glm::vec3 left = p - offset, right = p + offset;
      const glm::vec4 color = trail->ColorAt(age);
      // Each point after the first closes a segment of two triangles, so 5 points make 24
      // vertices. Separate triangles keep one trail from being joined to the next and let them all
      // share one draw call.
      if (i > 0) {
        trailVertices_.push_back({prevLeft, prevColor, -1.f});
        trailVertices_.push_back({prevRight, prevColor, 1.f});
        trailVertices_.push_back({right, color, 1.f});
        trailVertices_.push_back({prevLeft, prevColor, -1.f});
        trailVertices_.push_back({right, color, 1.f});
        trailVertices_.push_back({left, color, -1.f});
      }
      prevLeft = left;
      prevRight = right;
      prevColor = color;
    }
  }
}

void SceneRenderer::DrawTrails(DrawCounter& counter) {
  if (trailVertices_.empty()) return;
  UploadStream(trailBuffer_, trailCapacity_, trailVertices_.data(),
               trailVertices_.size() * sizeof(TrailVertex));
  trailProgram_.Use();
  SetWorldUniforms(trailProgram_, viewProjection_, cameraPosition_);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(trailVao_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailVertices_.size()));
  ++counter.drawCalls;
  counter.triangles += static_cast<int>(trailVertices_.size() / 3);
  glDepthMask(GL_TRUE);
}

// Writes one instance per visible particle, in world space. They keep the order of the systems and
// are not sorted by depth.
void SceneRenderer::BuildParticles() {
  particles_.clear();
  engine::GraphicsSystem* graphics = engine::GraphicsSystem::Current();
  if (graphics == nullptr) return;
  for (const engine::ParticleSystem* system : graphics->ParticleSystems()) {
    if (system->ParticleCount() == 0) continue;
    const glm::mat4 toWorld = system->ParticleToWorld();
    for (const engine::Particle& p : system->Particles()) {
      const glm::vec3 world(toWorld * glm::vec4(p.position, 1.f));
      const glm::vec4 color = system->ColorOf(p);
      // Fully faded particles would change no pixel, so they are not uploaded.
      if (color.a <= 0.f) continue;
      particles_.push_back({glm::vec4(world, system->SizeOf(p)), color, SpinOf(p)});
    }
  }
}

void SceneRenderer::DrawParticles(const engine::Camera& camera, DrawCounter& counter) {
  if (particles_.empty()) return;
  UploadStream(particleInstances_, particleCapacity_, particles_.data(),
               particles_.size() * sizeof(ParticleInstance));
  particleProgram_.Use();
  SetWorldUniforms(particleProgram_, viewProjection_, cameraPosition_);
  const engine::Transform* t = camera.GetTransform();
  // The camera's axes are sent so that the quads can be spread along them and face the viewer.
  glUniform3fv(particleProgram_.Uniform("uCameraRight"), 1, glm::value_ptr(t->Right()));
  glUniform3fv(particleProgram_.Uniform("uCameraUp"), 1, glm::value_ptr(t->Up()));
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(particles_.size()));
  ++counter.drawCalls;
  counter.instances += static_cast<int>(particles_.size());
  counter.triangles += 2 * static_cast<int>(particles_.size());
  // Blending is left on here; Draw turns it off once this last pass is done.
  glDepthMask(GL_TRUE);
}

}  // namespace render
