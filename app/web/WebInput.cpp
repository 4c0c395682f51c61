/*
 * Turns page events into engine::Input calls, replacing browser ids with small slot numbers and
 * CSS pixels with game pixels. SetGameArea stores the scale and offset that ToGame and ToCss
 * share, so both follow its latest call. A slot belongs to one pointer from Down until Up, Cancel
 * or ReleaseAll, and it keeps the last position reported to the engine.
 */
#include "app/web/WebInput.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/input/Key.h"

void WebInput::SetGameArea(const render::Viewport& game, int framebufferWidth,
                           int framebufferHeight, double cssWidth, double cssHeight) {
  game_ = game;
  framebufferHeight_ = framebufferHeight;
  // 800 framebuffer pixels over 400 CSS pixels give 2.0. A box without size falls back to 1.0,
  // which avoids a division by zero.
  pixelsPerCssX_ = cssWidth > 0 ? framebufferWidth / cssWidth : 1.0;
  pixelsPerCssY_ = cssHeight > 0 ? framebufferHeight / cssHeight : 1.0;
}

void WebInput::ToGame(double cssX, double cssY, float& gx, float& gy) const {
  gx = static_cast<float>(cssX * pixelsPerCssX_ - game_.x);
  // The vertical axis flips here: with a framebuffer 1600 high, scale 2 and game_.y 100, cssY 50
  // becomes 1600 - 100 - 100 = 1400.
  gy = static_cast<float>(framebufferHeight_ - cssY * pixelsPerCssY_ - game_.y);
}

void WebInput::ToCss(float gx, float gy, double& cssX, double& cssY) const {
  cssX = (gx + game_.x) / pixelsPerCssX_;
  cssY = (framebufferHeight_ - (gy + game_.y)) / pixelsPerCssY_;
}

int WebInput::Find(int browserId) const {
  // The held test matters because a released slot keeps its old browserId.
  for (int i = 0; i < kMaxPointers; ++i)
    if (slots_[i].held && slots_[i].browserId == browserId) return i;
  return -1;
}

int WebInput::Held() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.held ? 1 : 0;
  return n;
}

void WebInput::Pointer(Phase phase, int browserId, double cssX, double cssY) {
  float gx = 0.f, gy = 0.f;
  ToGame(cssX, cssY, gx, gy);
  int id = Find(browserId);
  switch (phase) {
    case Phase::Down: {
      if (id >= 0) return;  // a second down without an up: keep the first
      const bool inside = gx >= 0.f && gy >= 0.f && gx <= game_.width && gy <= game_.height;
      if (!inside) return;  // on the border beside a portrait game
      // With slots 0 and 2 held, the new pointer gets 1.
      for (id = 0; id < kMaxPointers && slots_[id].held; ++id) {
      }
      if (id == kMaxPointers) return;
      slots_[id] = {true, browserId, gx, gy};
      engine::Input::PointerDown(id, {gx, gy});
      return;
    }
    case Phase::Move:
      if (id < 0) return;  // a mouse hovering, or a finger we do not follow
      if (slots_[id].x == gx && slots_[id].y == gy) return;
      // There is no bounds test for moves, so a drag that began inside may report positions
      // outside the game area.
      slots_[id].x = gx;
      slots_[id].y = gy;
      engine::Input::PointerMove(id, {gx, gy});
      return;
    case Phase::Up:
    case Phase::Cancel:
      if (id < 0) return;
      slots_[id].held = false;
      // A cancelled touch (the browser took it for a gesture) ends where it last was.
      if (phase == Phase::Cancel) gx = slots_[id].x, gy = slots_[id].y;
      engine::Input::PointerUp(id, {gx, gy});
      return;
  }
}

void WebInput::ReleaseAll() {
  for (int id = 0; id < kMaxPointers; ++id) {
    if (!slots_[id].held) continue;
    // Once the slot is free, a late Up from the browser finds no match and is ignored, so the
    // engine gets one lift per press.
    slots_[id].held = false;
    engine::Input::PointerUp(id, {slots_[id].x, slots_[id].y});
  }
}

void WebInput::Key(bool down, int code) {
  if (code < 0 || code >= engine::kKeyCount) return;
  const auto key = static_cast<engine::Key>(code);
  if (down)
    engine::Input::KeyDown(key);
  else
    engine::Input::KeyUp(key);
}

void WebInput::Text(const char* utf8) {
  if (utf8 != nullptr && *utf8 != '\0') engine::Input::TypeText(utf8);
}
