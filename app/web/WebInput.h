#pragma once
/// WebInput: turns the page's pointer and key events (sent by app/web/page.js) into the
/// engine's input. Every pointer (the mouse, each finger, a pen) gets the lowest engine
/// pointer id that is free while it is held, so ids stay small however many touches the
/// browser has numbered; the engine's joystick then follows the first finger down and
/// ignores the others. Positions arrive in CSS pixels from the canvas's top-left corner and
/// are turned into pixels of the game area (origin bottom-left), where the interface is.

#include <array>

#include "render/Renderer.h"

class WebInput {
 public:
  /// Fingers followed at once; more are ignored until one lifts.
  static constexpr int kMaxPointers = 10;

  enum class Phase { Down = 0, Move = 1, Up = 2, Cancel = 3 };

  /// Where the game is drawn in the canvas, which is `framebufferWidth` x
  /// `framebufferHeight` pixels shown over `cssWidth` x `cssHeight` CSS pixels.
  void SetGameArea(const render::Viewport& game, int framebufferWidth, int framebufferHeight,
                   double cssWidth, double cssHeight);
  /// One pointer event of the page; `browserId` is the event's pointerId.
  void Pointer(Phase phase, int browserId, double cssX, double cssY);
  /// A key of the page went down or up; `code` is an engine::Key value.
  void Key(bool down, int code);
  /// Characters typed, UTF-8.
  void Text(const char* utf8);
  /// Lifts every held pointer (the page was hidden mid-drag).
  void ReleaseAll();
  /// Pointers held now.
  int Held() const;

  /// A CSS point of the canvas in game pixels (origin bottom-left).
  void ToGame(double cssX, double cssY, float& gx, float& gy) const;
  /// A game pixel point in CSS pixels of the canvas (origin top-left).
  void ToCss(float gx, float gy, double& cssX, double& cssY) const;

 private:
  struct Slot {
    bool held = false;
    int browserId = 0;
    float x = 0.f;
    float y = 0.f;
  };
  int Find(int browserId) const;

  std::array<Slot, kMaxPointers> slots_{};
  render::Viewport game_{0, 0, 1, 1};
  int framebufferHeight_ = 1;
  double pixelsPerCssX_ = 1.0;
  double pixelsPerCssY_ = 1.0;
};
