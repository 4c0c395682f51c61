// What a drawn frame of the world must show: objects where the camera projects them, the
// camera's far clip, fog, materials, box edges, transparency, culling with the mirrored view,
// blob shadows, trails (their gradient and sorting order), particles (their colour and size
// over life), the quality presets and the draw-call budget.

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "render/OffscreenContext.h"
#include "render/QualityPreset.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::MeshKind;
using rendertest::Frame;
using rendertest::Near;

// Builds small worlds of a few objects, draws them off screen through the real engine and
// renderer, and checks single pixels or pixel counts against colours worked out by hand. The
// fixture supplies the dark background and the camera; a test adds its objects, steps and renders,
// turns world points into pixels with Project, and reads those pixels from the returned frame.
// Project and the frame must agree on size and camera pose, so a test that moves the camera
// projects its points for the pose the frame was drawn with. RenderOnly is used where another
// engine step would change what is measured.
constexpr int kWidth = 180;
// At 180 by 320 the width is 0.5625 of the height, the same shape as the 540 by 960 viewport
// checked in the last test, so the game fills the frame with no side borders to offset projected
// points.
constexpr int kHeight = 320;
const glm::vec3 kWhite3(1.f);
// Far from white in each channel, so a threshold such as red above 0.5 separates a white object
// from the background, and the default tolerance of Near cannot confuse the two.
const glm::vec3 kDark(0.1f, 0.1f, 0.15f);

class SceneRender : public rendertest::RenderFixture {
 protected:
  // The base set-up resets the render settings and creates the engine, so the background and the
  // camera have to come after it.
  void SetUp() override {
    RenderFixture::SetUp();
    // GTEST_SKIP in the base returns from the base SetUp only. Without this check a machine with
    // no GL context would go on to add a camera with no engine made.
    if (IsSkipped()) return;
    // A plain dark background so that drawn objects stand out.
    auto& s = engine::RenderSettings::Current();
    // Giving both sky colours the same value removes the gradient, so a background pixel compares
    // equal to kDark wherever it lies and whichever way the camera looks.
    s.skyTopColor = s.skyHorizonColor = glm::vec4(kDark, 1.f);
    s.fog = false;
    camera_ = AddCamera({0.f, 2.f, -10.f}, {0.f, 0.f, 0.f});
  }

  // Pixel of a world point, counted from the bottom left as Frame::At expects. Fractions are cut
  // off and the depth is dropped. Nothing is clamped and At does not check its arguments, so the
  // point must lie in front of the camera and inside a frame of kWidth by kHeight.
  glm::ivec2 Project(const glm::vec3& world) const {
    const glm::vec3 s = camera_->WorldToScreenPoint(world, kWidth, kHeight);
    return {static_cast<int>(s.x), static_cast<int>(s.y)};
  }

  engine::Camera* camera_ = nullptr;
};

TEST_F(SceneRender, BrightObjectDrawnWhereTheCameraProjectsIt) {
  // World +x must land on the screen's right (the camera mirrors x), +y up.
  const glm::vec3 places[] = {
      {0.f, 0.f, 0.f}, {3.f, 0.f, 0.f}, {-3.f, 0.f, 0.f}, {0.f, 3.f, 2.f}, {2.f, -2.f, 4.f}};
  // One sphere at a time: the places at x 3 and x -3 are each other's mirror image, so a sphere
  // left over from an earlier round would whiten the pixel that must show the background.
  for (const glm::vec3& place : places) {
    engine::MeshRenderer* sphere =
        AddMesh(MeshKind::Sphere, place, glm::vec3(1.2f), engine::kWhite);
    const Frame frame = StepAndRender(kWidth, kHeight);
    const glm::ivec2 at = Project(place);
    EXPECT_TRUE(Near(frame.At(at.x, at.y), kWhite3))
        << "sphere at x " << place.x << " y " << place.y << " z " << place.z;
    // The mirror image of its place shows the background.
    if (place.x != 0.f) {
      const glm::ivec2 mirror = Project({-place.x, place.y, place.z});
      EXPECT_TRUE(Near(frame.At(mirror.x, mirror.y), kDark)) << "mirror of x " << place.x;
    }
    engine::Object::Destroy(sphere->GetGameObject());
  }
  // The mirror checks would also pass if drawing and projection were flipped together. This pins
  // the direction itself: the projected x must exceed 90, the middle of the 180 pixel width.
  const glm::ivec2 right = Project({3.f, 0.f, 0.f});
  EXPECT_GT(right.x, kWidth / 2) << "world +x projects to the right half";
}

TEST_F(SceneRender, ClosedShapesCullTheirBackFacesOnly) {
  // Seen from outside, a box covers its place; from inside, its walls are back faces and
  // the background shows.
  AddMesh(MeshKind::Box, {0.f, 0.f, 0.f}, glm::vec3(4.f), engine::kWhite);
  Frame outside = StepAndRender(kWidth, kHeight);
  const glm::ivec2 centre = Project({0.f, 0.f, 0.f});
  // The wide tolerance leaves room for shading on the box's face. Background red is 0.9 away from
  // white, so 0.35 still tells the box from an empty pixel.
  EXPECT_TRUE(Near(outside.At(centre.x, centre.y), kWhite3, 0.35f));
  // The box reaches from -2 to 2 on each axis, so the origin is inside it. The rotation is kept,
  // and since the background is uniform the centre pixel can be compared whatever wall lies ahead.
  camera_->GetTransform()->SetPosition({0.f, 0.f, 0.f});
  Frame inside = StepAndRender(kWidth, kHeight);
  EXPECT_TRUE(Near(inside.At(kWidth / 2, kHeight / 2), kDark));
}

TEST_F(SceneRender, SharedMaterialColourChangeChangesThePixels) {
  auto material = engine::MaterialLibrary::Shared().Create("Skin", {0.9f, 0.1f, 0.1f, 1.f}, false);
  engine::MeshRenderer* a =
      AddMesh(MeshKind::Box, {-1.5f, 0.f, 0.f}, glm::vec3(1.5f), engine::kWhite);
  engine::MeshRenderer* b =
      AddMesh(MeshKind::Box, {1.5f, 0.f, 0.f}, glm::vec3(1.5f), engine::kWhite);
  // Both boxes replace the material AddMesh made for them with the same object, so one later write
  // to its colour must reach both.
  a->SetMaterial(material);
  b->SetMaterial(material);
  // A box of side 1.5 has its front face at z -0.75; z -0.76 is just in front of it, so the pixel
  // falls on the face the camera sees and not on a point deep inside the box.
  const glm::ivec2 pa = Project({-1.5f, 0.f, -0.76f}), pb = Project({1.5f, 0.f, -0.76f});
  Frame before = StepAndRender(kWidth, kHeight);
  EXPECT_GT(before.At(pa.x, pa.y).r, 0.7f);
  EXPECT_LT(before.At(pa.x, pa.y).b, 0.3f);

  // Only the field is written and the renderer is not told, so a colour kept from the earlier
  // frame would show up here as a red pixel.
  material->color = {0.1f, 0.2f, 0.95f, 1.f};
  Frame after = StepAndRender(kWidth, kHeight);
  for (const glm::ivec2& p : {pa, pb}) {
    EXPECT_LT(after.At(p.x, p.y).r, 0.3f);
    EXPECT_GT(after.At(p.x, p.y).b, 0.7f);
  }
  // A per-object copy changes that object only.
  b->MaterialInstance().color = {0.1f, 0.9f, 0.1f, 1.f};
  // The first box must still be blue: had MaterialInstance handed out the shared material, both
  // boxes would have turned green.
  Frame own = StepAndRender(kWidth, kHeight);
  EXPECT_GT(own.At(pa.x, pa.y).b, 0.7f);
  EXPECT_GT(own.At(pb.x, pb.y).g, 0.7f);
}

TEST_F(SceneRender, ObjectsBeyondTheFarClipAreNotDrawn) {
  AddMesh(MeshKind::Sphere, {0.f, 0.f, 40.f}, glm::vec3(6.f), engine::kWhite);
  // The sphere's centre is about 49 units deep in the view, beyond a far plane of 30 and within
  // one of 80. The far plane does not move a point on the screen, so one projection serves both
  // frames.
  const glm::ivec2 at = Project({0.f, 0.f, 40.f});
  camera_->farClipPlane = 30.f;
  EXPECT_TRUE(Near(StepAndRender(kWidth, kHeight).At(at.x, at.y), kDark));
  camera_->farClipPlane = 80.f;
  EXPECT_TRUE(Near(StepAndRender(kWidth, kHeight).At(at.x, at.y), kWhite3));
}

TEST_F(SceneRender, FogFadesFarObjectsIntoTheFogColour) {
  auto& s = engine::RenderSettings::Current();
  s.fogColor = {0.9f, 0.6f, 0.4f, 1.f};
  s.fogMode = engine::FogMode::Linear;
  // The near sphere's centre is about 4.2 units from the camera, before the fog starts, so it
  // keeps its white. The far one is about 35 units away, past the end at 20, so it takes the fog
  // colour in full.
  s.fogStartDistance = 5.f;
  s.fogEndDistance = 20.f;
  AddMesh(MeshKind::Sphere, {-1.f, 1.f, -6.f}, glm::vec3(1.5f), engine::kWhite);  // near
  AddMesh(MeshKind::Sphere, {2.f, 0.f, 25.f}, glm::vec3(6.f), engine::kWhite);    // far
  const glm::ivec2 nearAt = Project({-1.f, 1.f, -6.f}), farAt = Project({2.f, 0.f, 25.f});
  s.fog = true;
  Frame fogged = StepAndRender(kWidth, kHeight);
  EXPECT_TRUE(Near(fogged.At(nearAt.x, nearAt.y), kWhite3));
  EXPECT_TRUE(Near(fogged.At(farAt.x, farAt.y), glm::vec3(s.fogColor)));
  // Without fog the same pixel must be white, which proves that the sphere covered it in the
  // fogged frame and that the fog colour was not just empty background.
  s.fog = false;
  EXPECT_TRUE(Near(StepAndRender(kWidth, kHeight).At(farAt.x, farAt.y), kWhite3));
}

TEST_F(SceneRender, LightShadesSurfacesTurnedToItBrighter) {
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->GetTransform()->SetEulerAngles({0.f, 90.f, 0.f});  // travelling towards +x
  sun->AddComponent<engine::Light>();
  // The last argument makes the material lit; the fixture's default is unlit, which is why other
  // tests can compare pixels with the plain material colour.
  AddMesh(MeshKind::Sphere, {0.f, 0.f, 0.f}, glm::vec3(4.f), {0.8f, 0.8f, 0.8f, 1.f}, true);
  Frame frame = StepAndRender(kWidth, kHeight);
  // The light comes from -x: the sphere's -x side (left on screen) is the lit one.
  const glm::ivec2 lit = Project({-1.5f, 0.f, -1.f}), shaded = Project({1.5f, 0.f, -1.f});
  // Both points lie at the same height and depth, mirrored in x, so the difference comes from the
  // light's direction. The test asks for a gap and not for exact values, which leaves the ambient
  // level free.
  EXPECT_GT(frame.At(lit.x, lit.y).r, frame.At(shaded.x, shaded.y).r + 0.2f);
}

TEST_F(SceneRender, TexturedMaterialShowsItsPicture) {
  // A two-colour picture: left half red, right half green.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("stackrunner-texture-" + std::to_string(getpid()) + ".png");
  // Filled with 255 so that alpha is already opaque; the loop below writes red, green and blue
  // only.
  std::vector<uint8_t> rgba(16 * 16 * 4, 255);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Four bytes per pixel, rows of 16: pixel (8, 1) starts at byte (16 + 8) * 4 = 96.
      uint8_t* p = &rgba[(y * 16 + x) * 4];
      p[0] = x < 8 ? 230 : 20;
      p[1] = x < 8 ? 20 : 230;
      p[2] = 20;
    }
  ASSERT_TRUE(render::WritePng(file.string(), 16, 16, rgba));
  engine::MeshRenderer* quad =
      AddMesh(MeshKind::Quad, {0.f, 0.f, 0.f}, glm::vec3(4.f), engine::kWhite);
  quad->MaterialInstance().texturePath = file.string();
  Frame frame = StepAndRender(kWidth, kHeight);
  // The quad faces the camera: the picture reads the right way round, its left half on the
  // left of the screen.
  const glm::ivec2 left = Project({-1.f, 0.f, 0.f}), right = Project({1.f, 0.f, 0.f});
  EXPECT_LT(left.x, right.x);
  // 230 of 255 is about 0.90 and 20 of 255 about 0.08, so 0.7 tells the two halves apart with room
  // for filtering.
  EXPECT_GT(frame.At(left.x, left.y).r, 0.7f);
  EXPECT_GT(frame.At(right.x, right.y).g, 0.7f);
  std::filesystem::remove(file);
}

TEST_F(SceneRender, TextLabelTextureShowsLightLettersOverWhatIsBehind) {
  AddMesh(MeshKind::Box, {0.f, 0.f, 3.f}, {8.f, 8.f, 1.f}, {0.1f, 0.3f, 0.9f, 1.f});
  engine::MeshRenderer* label =
      AddMesh(MeshKind::Quad, {0.f, 0.f, 0.f}, {3.f, 1.5f, 1.f}, engine::kWhite);
  // The part after "text:" is the label to draw, so this material needs no picture file.
  label->MaterialInstance().texturePath = "text:x12";
  Frame frame = StepAndRender(kWidth, kHeight);
  const glm::ivec2 lo = Project({-1.5f, -0.75f, 0.f}), hi = Project({1.5f, 0.75f, 0.f});
  int letters = 0, behind = 0;
  // Pixels are counted over the whole label because the place of each stroke depends on the font.
  // Taking the smaller and larger corner keeps the loops valid whichever way round the corners
  // project.
  for (int y = std::min(lo.y, hi.y); y <= std::max(lo.y, hi.y); ++y)
    for (int x = std::min(lo.x, hi.x); x <= std::max(lo.x, hi.x); ++x) {
      const glm::vec3 c = frame.At(x, y);
      letters += c.r > 0.85f && c.g > 0.85f ? 1 : 0;
      // Blue inside the label's rectangle shows that the label's own background is see-through; an
      // opaque plate would leave almost none.
      behind += Near(c, {0.1f, 0.3f, 0.9f}, 0.08f) ? 1 : 0;
    }
  EXPECT_GT(letters, 50);
  EXPECT_GT(behind, 50);
}

TEST_F(SceneRender, TransparentMaterialBlendsOverWhatIsBehind) {
  AddMesh(MeshKind::Box, {0.f, 0.f, 2.f}, glm::vec3(3.f), {1.f, 0.f, 0.f, 1.f});
  AddMesh(MeshKind::Quad, {0.f, 0.f, -2.f}, glm::vec3(2.f), {1.f, 1.f, 1.f, 0.5f});
  Frame frame = StepAndRender(kWidth, kHeight);
  const glm::ivec2 at = Project({0.f, 0.f, -2.f});
  // Half of the white quad over half of the red box: red 0.5 + 0.5 = 1, green and blue 0.5 + 0 =
  // 0.5. A quad drawn opaque would give white, and one hidden or drawn first would give red.
  EXPECT_TRUE(Near(frame.At(at.x, at.y), {1.f, 0.5f, 0.5f}, 0.08f));
}

// AddMesh gives each of these 450 objects a Material of its own, so the exact count below holds
// only while objects of one kind share a draw whatever their material. Splitting batches by
// material or colour breaks it.
TEST_F(SceneRender, AFullLevelOfBoxesStaysWithinTheDrawCallBudget) {
  // 400 boxes, 30 spheres, 10 cylinders and capsules each: one draw per kind.
  for (int i = 0; i < 400; ++i)
    AddMesh(MeshKind::Box, {(i % 5) - 2.f, 0.f, i * 0.5f}, glm::vec3(0.8f), {0.2f, 0.6f, 0.9f, 1.f},
            true);
  for (int i = 0; i < 30; ++i)
    AddMesh(MeshKind::Sphere, {2.f, 1.f, i * 2.f}, glm::vec3(0.5f), {1.f, 0.8f, 0.1f, 1.f}, true);
  for (int i = 0; i < 10; ++i) {
    AddMesh(MeshKind::Cylinder, {-2.f, 1.f, i * 3.f}, glm::vec3(0.5f), engine::kWhite, true);
    AddMesh(MeshKind::Capsule, {0.f, 2.f, i * 3.f}, glm::vec3(0.5f), engine::kWhite, true);
  }
  StepAndRender(kWidth, kHeight);
  const render::FrameStats& stats = renderer_->LastFrame();
  // Sky, boxes, spheres, cylinders, capsules.
  EXPECT_EQ(stats.worldDrawCalls, 5);
  EXPECT_LT(stats.drawCalls, 40);
}

// Level 0 is the finer end here and level 6 the coarser: the first must use multisampling, the
// second none and a world picture narrower than the frame. The frame read back keeps its full size
// at both, so one projected pixel serves the two.
TEST_F(SceneRender, LowQualityPresetDrawsTheWorldAtItsLowerScale) {
  AddMesh(MeshKind::Sphere, {0.f, 0.f, 0.f}, glm::vec3(2.f), engine::kWhite);
  const glm::ivec2 at = Project({0.f, 0.f, 0.f});
  for (int level : {0, 6}) {
    engine::Platform::SetQualityLevel(level);
    Frame frame = StepAndRender(kWidth, kHeight);
    const render::FrameStats& stats = renderer_->LastFrame();
    const render::QualityPreset preset = render::QualityPresetFor(level);
    EXPECT_EQ(stats.qualityLevel, level);
    // Rounded to the nearest pixel as lround does. A renderer that cut the fraction off would
    // differ by one whenever the scaled size ends in a half or more.
    EXPECT_EQ(stats.sceneWidth, static_cast<int>(std::lround(kWidth * preset.renderScale)));
    EXPECT_EQ(stats.sceneHeight, static_cast<int>(std::lround(kHeight * preset.renderScale)));
    EXPECT_TRUE(Near(frame.At(at.x, at.y), kWhite3)) << "level " << level;
    if (level == 0) {
      EXPECT_GT(stats.samples, 0);
    } else {
      EXPECT_EQ(stats.samples, 0);
      EXPECT_LT(stats.sceneWidth, kWidth);
    }
  }
}

TEST_F(SceneRender, LowerScaleStillFillsTheWholeGameArea) {
  // The smaller world picture is scaled up: the sphere covers the same part of the frame.
  AddMesh(MeshKind::Sphere, {1.f, 0.f, 0.f}, glm::vec3(3.f), engine::kWhite);
  int covered[2] = {0, 0};
  int index = 0;
  for (int level : {0, 6}) {
    engine::Platform::SetQualityLevel(level);
    Frame frame = StepAndRender(kWidth, kHeight);
    // Red above 0.5 lies about midway between the background's 0.1 and the sphere's 1, so the
    // outline blurred by scaling up counts about as many pixels as the sharp one.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) covered[index] += frame.At(x, y).r > 0.5f ? 1 : 0;
    ++index;
  }
  // Guards the comparison below, which two empty frames would also pass. A small picture left
  // unscaled would fail it: at half scale, for example, the sphere would cover only a quarter of
  // the pixels.
  EXPECT_GT(covered[0], 1000);
  EXPECT_NEAR(covered[1], covered[0], covered[0] * 0.05);
}

TEST_F(SceneRender, BlobShadowDarkensTheGroundUnderItsObject) {
  engine::MeshRenderer* ground =
      AddMesh(MeshKind::Box, {0.f, -1.f, 0.f}, {10.f, 0.2f, 10.f}, {0.8f, 0.8f, 0.8f, 1.f});
  (void)ground;
  engine::MeshRenderer* ball =
      AddMesh(MeshKind::Sphere, {-2.f, 0.5f, 0.f}, glm::vec3(1.f), engine::kWhite);
  ball->blobShadow = true;
  AddMesh(MeshKind::Sphere, {2.f, 0.5f, 0.f}, glm::vec3(1.f), engine::kWhite);  // none
  camera_->GetTransform()->SetPosition({0.f, 8.f, -6.f});
  camera_->GetTransform()->SetRotation(
      glm::quatLookAtLH(glm::normalize(glm::vec3(0.f, -8.f, 6.f)), glm::vec3(0, 1, 0)));
  Frame frame = StepAndRender(kWidth, kHeight);
  // On the ground just in front of each ball (the ball hides the shadow's centre).
  const glm::ivec2 shadowed = Project({-2.f, -0.9f, -0.4f});
  const glm::ivec2 plain = Project({2.f, -0.9f, -0.4f});
  const glm::ivec2 open = Project({0.f, -0.9f, 3.f});
  EXPECT_LT(frame.At(shadowed.x, shadowed.y).r, frame.At(open.x, open.y).r - 0.1f);
  // The second ball never sets blobShadow, so the ground by it must match open ground: the shadow
  // is drawn on request only.
  EXPECT_TRUE(Near(frame.At(plain.x, plain.y), frame.At(open.x, open.y), 0.03f));
}

TEST_F(SceneRender, AFaintBlobShadowDarkensTheGroundLess) {
  AddMesh(MeshKind::Box, {0.f, -1.f, 0.f}, {10.f, 0.2f, 10.f}, {0.8f, 0.8f, 0.8f, 1.f});
  engine::MeshRenderer* full =
      AddMesh(MeshKind::Sphere, {-2.f, 0.5f, 0.f}, glm::vec3(1.f), engine::kWhite);
  engine::MeshRenderer* faint =
      AddMesh(MeshKind::Sphere, {2.f, 0.5f, 0.f}, glm::vec3(1.f), engine::kWhite);
  full->blobShadow = faint->blobShadow = true;
  // The two balls mirror each other about the camera's x, so they are seen at the same angle and
  // differ in strength alone.
  faint->blobStrength = 0.3f;
  camera_->GetTransform()->SetPosition({0.f, 8.f, -6.f});
  camera_->GetTransform()->SetRotation(
      glm::quatLookAtLH(glm::normalize(glm::vec3(0.f, -8.f, 6.f)), glm::vec3(0, 1, 0)));
  Frame frame = StepAndRender(kWidth, kHeight);
  const glm::ivec2 open = Project({0.f, -0.9f, 3.f});
  const float ground = frame.At(open.x, open.y).r;
  const glm::ivec2 underFull = Project({-2.f, -0.9f, -0.4f});
  const glm::ivec2 underFaint = Project({2.f, -0.9f, -0.4f});
  const float fullDark = ground - frame.At(underFull.x, underFull.y).r;
  const float faintDark = ground - frame.At(underFaint.x, underFaint.y).r;
  EXPECT_GT(faintDark, 0.01f) << "still a shadow";
  // The darkening must scale with the strength, give or take 40 percent. If the full shadow takes
  // 0.3 off the ground, the faint one should take 0.09, and 0.054 to 0.126 passes.
  EXPECT_NEAR(faintDark, 0.3f * fullDark, 0.4f * 0.3f * fullDark);
}

TEST_F(SceneRender, TrailRibbonFollowsThePathOfItsObject) {
  engine::GameObject* mover = engine::GameObject::Create("Mover");
  auto* trail = mover->AddComponent<engine::TrailRenderer>();
  trail->time = 5.f;
  trail->startWidth = trail->endWidth = 0.6f;
  trail->colorGradient = engine::Gradient::Constant({0.1f, 0.9f, 0.2f, 1.f});
  // 31 steps of 0.2 units lead from x -3 to x 3 in about half a second, well within the trail's 5
  // seconds, so the oldest points are still there when the frame is drawn.
  for (int i = 0; i <= 30; ++i) {
    mover->GetTransform()->SetPosition({-3.f + i * 0.2f, 0.f, 0.f});
    engine_->Step(1.f / 60.f);
  }
  Frame frame = RenderOnly(kWidth, kHeight);
  for (float x : {-2.5f, 0.f, 2.5f}) {
    const glm::ivec2 at = Project({x, 0.f, 0.f});
    EXPECT_TRUE(Near(frame.At(at.x, at.y), {0.1f, 0.9f, 0.2f}, 0.1f)) << "x " << x;
  }
  // The ribbon is 0.6 wide and so reaches 0.3 to either side of the path; 1.5 above it must be
  // background.
  const glm::ivec2 off = Project({0.f, 1.5f, 0.f});
  EXPECT_TRUE(Near(frame.At(off.x, off.y), kDark));
}

TEST_F(SceneRender, TrailShadesFromHeadToTailAndHigherSortingOrderIsDrawnOnTop) {
  // Two trails cross at the origin: one drawn left to right shading red to blue from its
  // head to its tail, one drawn upwards in plain yellow.
  engine::GameObject* across = engine::GameObject::Create("Across");
  engine::GameObject* up = engine::GameObject::Create("Up");
  auto* shaded = across->AddComponent<engine::TrailRenderer>();
  auto* plain = up->AddComponent<engine::TrailRenderer>();
  for (engine::TrailRenderer* t : {shaded, plain}) {
    t->time = 0.6f;  // the 0.5 s path spans most of the gradient
    t->startWidth = t->endWidth = 0.6f;
  }
  shaded->colorGradient = engine::Gradient::Between({1.f, 0.f, 0.f, 1.f}, {0.f, 0.f, 1.f, 1.f});
  plain->colorGradient = engine::Gradient::Constant({1.f, 0.9f, 0.f, 1.f});
  // The trails lay down points in step with each other and both pass the origin at i = 15, so
  // their age at the crossing is equal and cannot decide which one is on top.
  for (int i = 0; i <= 30; ++i) {
    across->GetTransform()->SetPosition({-3.f + i * 0.2f, 0.f, 0.f});
    up->GetTransform()->SetPosition({0.f, -3.f + i * 0.2f, 0.f});
    engine_->Step(1.f / 60.f);
  }
  // The head (newest point, on the right) is red, the tail blue.
  Frame frame = RenderOnly(kWidth, kHeight);
  // Measured by age over the 0.6 s life, x 2.6 is 2 steps old, about 0.06 of the way to blue, and
  // x -2.6 is 28 steps old, about 0.78. That leaves red 0.94 against blue 0.06 at the head, and
  // red 0.22 against blue 0.78 at the tail.
  const glm::ivec2 head = Project({2.6f, 0.f, 0.f}), tail = Project({-2.6f, 0.f, 0.f});
  EXPECT_GT(frame.At(head.x, head.y).r, frame.At(head.x, head.y).b + 0.6f);
  EXPECT_GT(frame.At(tail.x, tail.y).b, frame.At(tail.x, tail.y).r + 0.4f);

  struct Case {
    int shadedOrder, plainOrder;
    // True when the crossing must show the plain yellow. The first two cases swap the orders with
    // the trails made in the same sequence, so creation order cannot pass both; the third shows
    // that negative orders compare by value, -3 above -5.
    bool plainOnTop;
  } cases[] = {{0, 1, true}, {1, 0, false}, {-3, -5, false}};
  const glm::ivec2 crossing = Project({0.f, 0.f, 0.f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shadedOrder);
    shaded->sortingOrder = c.shadedOrder;
    plain->sortingOrder = c.plainOrder;
    // Drawn without a step, since stepping would age the trails between cases and their life is
    // only 0.6 s. The shaded trail has no green, so yellow at the crossing can only come from the
    // other one.
    const glm::vec3 at = RenderOnly(kWidth, kHeight).At(crossing.x, crossing.y);
    EXPECT_EQ(Near(at, {1.f, 0.9f, 0.f}, 0.12f), c.plainOnTop)
        << at.r << " " << at.g << " " << at.b;
  }
}

TEST_F(SceneRender, ParticlesTakeTheirColourAndSizeOverTheirLife) {
  engine::GameObject* o = engine::GameObject::Create("Puff");
  o->GetTransform()->SetPosition({1.f, 1.f, 0.f});
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  p->startSpeed = 0.f;
  p->startSize = 0.5f;
  // No spread and no speed keep the particle at the object's position, so the two sampled pixels
  // stay valid for its whole life.
  p->shapeRadius = 0.f;
  p->startLifetime = 1.f;
  p->emissionRate = 0.f;  // the one emitted below only
  p->simulationSpace = engine::SimulationSpace::World;
  p->colorOverLifetime = engine::Gradient::Between({1.f, 0.1f, 0.1f, 1.f}, {0.1f, 0.1f, 1.f, 1.f});
  p->sizeOverLifetime = engine::Curve::Linear(1.f, 3.f);  // 0.5 units across at birth, 1.5 at death
  p->Emit(1);
  const glm::ivec2 centre = Project({1.f, 1.f, 0.f});
  // Half a unit from the centre. After 2 frames the particle is about 0.53 across and reaches
  // 0.27; after 52 it is about 1.37 across and reaches 0.68, past this point.
  const glm::ivec2 aside = Project({1.5f, 1.f, 0.f});  // outside the young particle only
  struct Moment {
    int frames;
    bool reddish, coversAside;
  } moments[] = {{2, true, false}, {50, false, true}};
  for (const Moment& m : moments) {
    SCOPED_TRACE(m.frames);
    // Starts at 1 because StepAndRender below makes the last step of the moment.
    for (int i = 1; i < m.frames; ++i) engine_->Step(1.f / 60.f);
    ASSERT_EQ(p->ParticleCount(), 1);
    const Frame frame = StepAndRender(kWidth, kHeight);
    const glm::vec3 c = frame.At(centre.x, centre.y);
    EXPECT_EQ(c.r > c.b + 0.3f, m.reddish) << c.r << " " << c.b;
    EXPECT_EQ(c.b > c.r + 0.3f, !m.reddish) << c.r << " " << c.b;
    EXPECT_EQ(!Near(frame.At(aside.x, aside.y), kDark), m.coversAside);
  }
}

TEST_F(SceneRender, BoxFacesHaveADarkerEdgeExceptNarrowOnes) {
  // Close up, a face's edge line is a few pixels wide; a slat a tenth of a unit wide stays
  // plain so that it does not read as hollow.
  camera_->GetTransform()->SetPosition({0.f, 0.f, -3.f});
  // The quaternion's arguments are w, x, y, z, so this is no rotation: the camera looks along +z,
  // straight at the front face.
  camera_->GetTransform()->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
  struct Case {
    glm::vec3 scale;
    bool edged;
  } cases[] = {{glm::vec3(1.f), true}, {{0.1f, 1.f, 1.f}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale.x);
    engine::MeshRenderer* box = AddMesh(MeshKind::Box, {0.f, 0.f, 0.f}, c.scale, engine::kWhite);
    const Frame frame = StepAndRender(kWidth, kHeight);
    const float front = -c.scale.z / 2, top = c.scale.y / 2;
    const glm::ivec2 middle = Project({0.f, 0.f, front});
    // 0.02 below the top edge, inside the line an edged face draws. The slat is narrow in x but a
    // full unit high, so being narrow one way must remove the line from its top edge too.
    const glm::ivec2 nearTop = Project({0.f, top - 0.02f, front});
    const float drop = frame.At(middle.x, middle.y).r - frame.At(nearTop.x, nearTop.y).r;
    EXPECT_TRUE(Near(frame.At(middle.x, middle.y), kWhite3));
    if (c.edged)
      EXPECT_GT(drop, 0.15f);
    else
      EXPECT_LT(std::abs(drop), 0.05f);
    // Both boxes stand at the origin and the unit cube would hide the slat, so the first goes
    // before the second is drawn.
    engine::Object::Destroy(box->GetGameObject());
  }
}

TEST_F(SceneRender, ParticlesAreDrawnWhereTheyAre) {
  engine::GameObject* o = engine::GameObject::Create("Burst");
  o->GetTransform()->SetPosition({1.f, 1.f, 0.f});
  auto* p = o->AddComponent<engine::ParticleSystem>();
  p->playOnAwake = false;
  p->startSpeed = 0.f;
  p->startSize = 1.5f;
  p->shapeRadius = 0.f;
  p->startLifetime = 10.f;
  p->startColor = {1.f, 0.2f, 0.8f, 1.f};
  p->simulationSpace = engine::SimulationSpace::World;
  // All five sit on the same spot with full alpha, so the overlap must still show the plain start
  // colour; adding their colours up would push green from 0.2 to 1.
  p->Emit(5);
  Frame frame = StepAndRender(kWidth, kHeight);
  const glm::ivec2 at = Project({1.f, 1.f, 0.f});
  EXPECT_TRUE(Near(frame.At(at.x, at.y), {1.f, 0.2f, 0.8f}, 0.1f));
  engine::Platform::SetQualityLevel(0);
}

TEST_F(SceneRender, SkyGoesFromTheHorizonColourUpToTheTopColour) {
  auto& s = engine::RenderSettings::Current();
  s.skyTopColor = {0.2f, 0.5f, 1.f, 1.f};
  s.skyHorizonColor = {1.f, 0.8f, 0.6f, 1.f};
  camera_->GetTransform()->SetPosition({0.f, 0.f, 0.f});
  camera_->GetTransform()->SetEulerAngles({-30.f, 0.f, 0.f});  // looking up a little
  Frame frame = StepAndRender(kWidth, kHeight);
  const glm::vec3 top = frame.At(kWidth / 2, kHeight - 2);
  const glm::vec3 low = frame.At(kWidth / 2, 2);
  EXPECT_GT(top.b, low.b);
  EXPECT_LT(top.r, low.r);
  // The bottom rows look nearest the horizon, so they must come close to its colour. The top row
  // is only compared in direction, since at this tilt the view need not reach the full top colour.
  EXPECT_TRUE(Near(low, glm::vec3(s.skyHorizonColor), 0.12f));
}

TEST_F(SceneRender, WideFramebufferShowsTheGameInAPortraitColumn) {
  const render::Viewport v = render::Renderer::GameViewport(1600, 900);
  EXPECT_EQ(v.height, 900);
  // The column is three quarters of the height, 900 * 3 / 4 = 675. A 540 by 960 frame is narrower
  // than that, so it is used whole, with no offset.
  EXPECT_EQ(v.width, 675);
  EXPECT_EQ(v.x, (1600 - 675) / 2);
  const render::Viewport tall = render::Renderer::GameViewport(540, 960);
  EXPECT_EQ(tall.x, 0);
  EXPECT_EQ(tall.width, 540);
  EXPECT_EQ(tall.height, 960);

  Frame frame = StepAndRender(400, 200);
  // For 400 by 200 the column is 150 wide and starts at x (400 - 150) / 2 = 125, so x 5 is in the
  // left border and x 200 in the middle of the game.
  const glm::vec3 border = frame.At(5, 100), game = frame.At(200, 100);
  EXPECT_TRUE(Near(game, kDark));
  EXPECT_FALSE(Near(border, kDark, 0.02f));
}

}  // namespace
