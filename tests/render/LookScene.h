/*
 * Fills the current engine with one fixed scene and hands back pointers to the few objects a
 * caller probes later. The builder registers the materials first, because the mesh helper looks
 * them up by name, then adds the world, the runner, the props, the camera and the canvas through
 * small helpers that make one object per call and return its component. A separate function then
 * moves the runner and the camera frame by frame, calling the caller's step after each move. The
 * order is therefore a live engine, build, run, then render.
 */
#pragma once
// A small stand-in of a running frame built in code, in the game's look: sky and fog, the
// sea, a road with rails, a runner on a stack of cubes with its trail, cubes, walls, lava
// and coins ahead, and an interface with a level bar, a coin counter and buttons. The
// rendering tests check what it must show; with STACKRUNNER_RENDER_TEST_OUT set it is also
// how the look is judged by eye.

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Gradient.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MaterialLibrary.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace rendertest {

// Plain pointers to objects that live in the engine. Nothing is owned here, so they must not be
// used once that engine is gone.
struct LookScene {
  engine::Camera* camera = nullptr;
  engine::GameObject* stack = nullptr;  // the runner's cube holder
  engine::GameObject* body = nullptr;   // the runner's body
  engine::Text* levelText = nullptr;
  engine::Text* coinText = nullptr;
  // Sets how many cubes are built and how high the runner stands; the tests also loop up to it
  // when they probe each cube.
  int stackCubes = 6;
};

// The position is local under a parent and in world space without one. The material name doubles
// as the object's name and must already be registered in the shared library.
inline engine::MeshRenderer* LookMesh(engine::MeshKind kind, const glm::vec3& position,
                                      const glm::vec3& scale, const std::string& material,
                                      engine::Transform* parent = nullptr) {
  engine::GameObject* o = engine::GameObject::Create(material, parent);
  if (parent != nullptr)
    o->GetTransform()->SetLocalPosition(position);
  else
    o->GetTransform()->SetPosition(position);
  o->GetTransform()->SetLocalScale(scale);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = kind;
  r->SetMaterial(engine::MaterialLibrary::Shared().Get(material));
  return r;
}

// Both anchors share one point of the parent, so the rectangle keeps its size when the parent's
// changes. With (0.5, 1), the top centre, a negative y moves it down into the screen. The pivot is
// left at its default.
inline engine::RectTransform* LookRect(engine::Transform* parent, const glm::vec2& anchor,
                                       const glm::vec2& position, const glm::vec2& size) {
  engine::GameObject* o = engine::GameObject::Create("Widget", parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = r->anchorMax = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return r;
}

// Goes through LookRect so that the object has its RectTransform before the graphic is added.
inline engine::Image* LookImage(engine::Transform* parent, const glm::vec2& anchor,
                                const glm::vec2& position, const glm::vec2& size,
                                const std::string& sprite, const engine::Color& color) {
  auto* image =
      LookRect(parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  return image;
}

inline engine::Text* LookText(engine::Transform* parent, const glm::vec2& anchor,
                              const glm::vec2& position, const glm::vec2& size,
                              const std::string& text, float fontSize,
                              const engine::Color& color = engine::kWhite) {
  auto* t = LookRect(parent, anchor, position, size)->GetGameObject()->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

/// Builds the scene in the current engine; `frames` steps move the stack forward so its
/// trail is laid.
inline LookScene BuildLookScene() {
  LookScene s;
  auto& lib = engine::MaterialLibrary::Shared();
  // The tests compare channels of the drawn pixels, so the hues matter: Cube has blue 255 against
  // red 64, about 0.75 apart before lighting, where the test asks for 0.3. Objects of one look
  // share one material, so recolouring "Skin" changes the body and the head together.
  lib.Create("Sea", engine::ColorFromBytes(36, 104, 178));
  lib.Create("Road", engine::ColorFromBytes(206, 214, 226));
  lib.Create("Rail", engine::ColorFromBytes(150, 162, 184));
  lib.Create("Cube", engine::ColorFromBytes(64, 156, 255));
  lib.Create("Skin", engine::ColorFromBytes(255, 140, 40));
  lib.Create("Wall", engine::ColorFromBytes(246, 92, 58));
  lib.Create("Stone", engine::ColorFromBytes(128, 132, 140));
  lib.Create("Coin", engine::ColorFromBytes(255, 196, 40))->emission = glm::vec3(0.12f, 0.08f, 0.f);
  auto lava = lib.Create("Lava", engine::ColorFromBytes(255, 90, 20), false);
  lava->emission = glm::vec3(0.25f, 0.05f, 0.f);
  lib.Create("Face", engine::ColorFromBytes(40, 40, 50));

  engine::GameObject* sun = engine::GameObject::Create("Directional Light");
  sun->GetTransform()->SetEulerAngles({50.f, -30.f, 0.f});
  sun->AddComponent<engine::Light>();

  LookMesh(engine::MeshKind::Plane, {0.f, -1.2f, 60.f}, {600.f, 1.f, 600.f}, "Sea");
  for (int i = 0; i < 14; ++i) {
    const float z = i * 10.f;
    // Segments are 10 long and centred on z = 0, 10, ... 130, so they join without gaps from -5 to
    // 135. The box centre at -0.25 with height 0.5 puts the road surface at y = 0, which the
    // heights of the props count from. Rails reach in to 2.45 and overlap the road's edge at 2.5.
    LookMesh(engine::MeshKind::Box, {0.f, -0.25f, z}, {5.f, 0.5f, 10.f}, "Road");
    LookMesh(engine::MeshKind::Box, {-2.6f, 0.f, z}, {0.3f, 0.3f, 10.f}, "Rail");
    LookMesh(engine::MeshKind::Box, {2.6f, 0.f, z}, {0.3f, 0.3f, 10.f}, "Rail");
  }

  // The runner on its stack.
  s.stack = engine::GameObject::Create("CubeHolder");
  s.stack->GetTransform()->SetPosition({0.f, 0.f, -4.f});
  // Positions are local to the holder, so moving the holder carries the whole stack and the
  // runner. Cube i fills the heights i to i + 1.
  for (int i = 0; i < s.stackCubes; ++i)
    LookMesh(engine::MeshKind::Box, {0.f, 0.5f + i, 0.f}, glm::vec3(1.f), "Cube",
             s.stack->GetTransform())
        ->blobShadow = true;
  const float top = static_cast<float>(s.stackCubes);
  // A capsule is two units tall at scale 1, so the y scale of 0.32 makes it 0.64 tall, from top +
  // 0.18 to top + 0.82.
  auto* body = LookMesh(engine::MeshKind::Capsule, {0.f, top + 0.5f, 0.f}, {0.55f, 0.32f, 0.55f},
                        "Skin", s.stack->GetTransform());
  body->blobShadow = true;
  s.body = body->GetGameObject();
  LookMesh(engine::MeshKind::Sphere, {0.f, top + 1.1f, 0.f}, glm::vec3(0.5f), "Skin",
           s.stack->GetTransform());
  LookMesh(engine::MeshKind::Cylinder, {0.f, top + 1.42f, 0.f}, {0.42f, 0.16f, 0.42f}, "Face",
           s.stack->GetTransform());
  auto* trail = s.stack->AddComponent<engine::TrailRenderer>();
  trail->time = 1.2f;
  trail->startWidth = 0.9f;
  trail->endWidth = 0.2f;
  // Colour keys run from blue to white, while the separate alpha keys fade from 0.9 to nothing.
  trail->colorGradient = engine::Gradient({{{0.25f, 0.61f, 1.f}, 0.f}, {{1.f, 1.f, 1.f}, 1.f}},
                                          {{0.9f, 0.f}, {0.f, 1.f}});

  // Things ahead: cubes in lanes, walls, lava, coins.
  for (int i = 0; i < 5; ++i)
    LookMesh(engine::MeshKind::Box, {-1.5f + 1.5f * (i % 3), 0.5f, 8.f + 3.f * i}, glm::vec3(1.f),
             "Cube")
        ->blobShadow = true;
  // Three columns side by side: 2 + i % 2 gives heights 2, 3 and 2, the tall middle one in stone.
  // Centres 1.6 apart with boxes 1.5 wide leave gaps of 0.1.
  for (int i = 0; i < 3; ++i)
    for (int h = 0; h < 2 + i % 2; ++h)
      LookMesh(engine::MeshKind::Box, {-1.6f + 1.6f * i, 0.5f + h, 28.f}, {1.5f, 1.f, 0.8f},
               i == 1 ? "Stone" : "Wall");
  // Its underside rests on the road at y = 0 and its top is at 0.06, so the two surfaces do not
  // coincide and flicker.
  LookMesh(engine::MeshKind::Box, {0.f, 0.03f, 38.f}, {4.6f, 0.06f, 3.f}, "Lava");
  for (int i = 0; i < 6; ++i) {
    engine::MeshRenderer* coin = LookMesh(engine::MeshKind::Cylinder, {1.5f, 1.f, 44.f + 2.5f * i},
                                          {0.8f, 0.1f, 0.8f}, "Coin");
    // The quarter turn about x stands the flat cylinder on its edge; the last angle grows by 20
    // degrees per coin so that they do not all share one pose.
    coin->GetTransform()->SetEulerAngles({90.f, 0.f, 20.f * i});
    coin->blobShadow = true;
  }

  // Confetti at the far end.
  engine::GameObject* confetti = engine::GameObject::Create("Confetti");
  confetti->GetTransform()->SetPosition({0.f, 0.5f, 20.f});
  auto* p = confetti->AddComponent<engine::ParticleSystem>();
  // Nothing should start by itself: the one burst comes from Emit, called after the settings it
  // needs are in place. The lifetime of 5 seconds outlasts a short run, such as 40 steps of 1/60
  // second.
  p->playOnAwake = false;
  p->simulationSpace = engine::SimulationSpace::World;
  p->startSpeed = engine::FloatRange(4.f, 8.f);
  p->startSize = engine::FloatRange(0.15f, 0.3f);
  p->startLifetime = 5.f;
  p->gravityModifier = 0.25f;
  p->randomColors = {engine::ColorFromBytes(255, 80, 80), engine::ColorFromBytes(255, 210, 60),
                     engine::ColorFromBytes(90, 200, 255), engine::ColorFromBytes(120, 230, 120)};
  p->Emit(80);

  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->GetTransform()->SetPosition({0.f, 9.f, -13.f});
  cam->GetTransform()->SetEulerAngles({30.f, 0.f, 0.f});
  s.camera = cam->AddComponent<engine::Camera>();
  // The road's far end lies about 133 units deep along the tilted view from the starting position,
  // so it stays inside this distance; the sea reaches further and is cut.
  s.camera->farClipPlane = 140.f;

  // Interface.
  engine::GameObject* root = engine::GameObject::Create("Canvas");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  engine::Transform* c = root->GetTransform();
  engine::Image* bar = LookImage(c, {0.5f, 1.f}, {0.f, -140.f}, {520.f, 70.f}, "UI/Pill",
                                 engine::ColorFromBytes(20, 40, 70, 90));
  // A child of the same size, centred on the bar, so the fill covers it exactly from one end: 0.45
  // of 520 is 234 units.
  engine::Image* fill = LookImage(bar->GetTransform(), {0.5f, 0.5f}, {0.f, 0.f}, {520.f, 70.f},
                                  "UI/Pill", engine::ColorFromBytes(255, 255, 255));
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->fillAmount = 0.45f;
  // The test counts nearly white pixels inside this rectangle, so it relies on the default white
  // colour.
  s.levelText = LookText(c, {0.5f, 1.f}, {0.f, -70.f}, {600.f, 80.f}, "LEVEL 3", 64.f);
  LookImage(c, {1.f, 1.f}, {-300.f, -70.f}, {84.f, 84.f}, "UI/Coin", engine::kWhite);
  s.coinText = LookText(c, {1.f, 1.f}, {-150.f, -70.f}, {200.f, 84.f}, "1250", 64.f);
  s.coinText->alignment = engine::TextAlignment::MiddleLeft;
  engine::Image* pause = LookImage(c, {0.f, 1.f}, {90.f, -80.f}, {110.f, 110.f}, "UI/Button",
                                   engine::ColorFromBytes(255, 255, 255));
  pause->GetGameObject()->AddComponent<engine::Button>();
  LookImage(pause->GetTransform(), {0.5f, 0.55f}, {0.f, 0.f}, {60.f, 60.f}, "UI/Pause",
            engine::ColorFromBytes(60, 80, 110));
  engine::Image* add = LookImage(c, {1.f, 0.f}, {-200.f, 200.f}, {300.f, 150.f}, "UI/Button",
                                 engine::ColorFromBytes(76, 200, 90));
  add->GetGameObject()->AddComponent<engine::Button>();
  // Anchors are fractions of the button, so the icon sits left and the label right, both slightly
  // above its middle.
  LookImage(add->GetTransform(), {0.25f, 0.55f}, {0.f, 0.f}, {80.f, 80.f}, "UI/Cube",
            engine::kWhite);
  LookText(add->GetTransform(), {0.65f, 0.55f}, {0.f, 0.f}, {180.f, 90.f}, "+10", 64.f);
  LookImage(add->GetTransform(), {1.f, 1.f}, {-10.f, -10.f}, {64.f, 64.f}, "UI/Video",
            engine::ColorFromBytes(255, 255, 255));
  return s;
}

/// Moves the stack forward over `frames` frames so that its trail is laid.
template <class StepFn>
void RunLookScene(LookScene& s, int frames, StepFn step) {
  for (int i = 0; i < frames; ++i) {
    // The sideways steps stay positive for the first 40 frames and add up to about 1.5 units,
    // which bends the trail yet keeps the stack on the road. Forward it covers 4.8 units, from z =
    // -4 to 0.8, short of the first cube at 8.
    s.stack->GetTransform()->Translate({std::sin(i * 0.08f) * 0.06f, 0.f, 0.12f});
    s.camera->GetTransform()->Translate({0.f, 0.f, 0.12f});
    // Called after the moves, so the stepped frame sees the new positions.
    step();
  }
}

}  // namespace rendertest
