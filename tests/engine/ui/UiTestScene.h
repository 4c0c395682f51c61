#pragma once
// Small interface scenes built in code for the ui and input tests: an engine with one
// canvas at the reference resolution, and helpers to add widgets and press the screen.

#include <glm/glm.hpp>

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

struct UiTestScene {
  engine::Engine engine;
  engine::GameObject* root = nullptr;
  engine::Canvas* canvas = nullptr;

  UiTestScene() {
    root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    canvas = root->AddComponent<engine::Canvas>();
  }

  engine::Transform* Root() const { return root->GetTransform(); }

  /// A widget anchored at its parent's centre, its centre `position` from there.
  engine::RectTransform* Widget(const char* name, engine::Transform* parent, glm::vec2 position,
                                glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent : Root());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
  }

  /// An image (a raycast target) with a button.
  engine::Button* MakeButton(const char* name, glm::vec2 position, glm::vec2 size,
                             engine::Transform* parent = nullptr) {
    engine::RectTransform* rect = Widget(name, parent, position, size);
    rect->GetGameObject()->AddComponent<engine::Image>();
    return rect->GetGameObject()->AddComponent<engine::Button>();
  }

  /// A plain image that catches the pointer.
  engine::Image* MakeImage(const char* name, glm::vec2 position, glm::vec2 size,
                           engine::Transform* parent = nullptr) {
    return Widget(name, parent, position, size)->GetGameObject()->AddComponent<engine::Image>();
  }

  /// Screen pixels of a canvas point (the canvas centre is the origin of `position`s).
  glm::vec2 Screen(glm::vec2 fromCentre) const {
    return canvas->CanvasToScreen(canvas->Size() * 0.5f + fromCentre);
  }

  void Step() { engine.Step(1.f / 60.f); }

  /// Press and release at the same point in one frame.
  void Tap(glm::vec2 fromCentre, int pointer = 0) {
    engine::Input::PointerDown(pointer, Screen(fromCentre));
    engine::Input::PointerUp(pointer, Screen(fromCentre));
    Step();
  }
};

}  // namespace testing_support
