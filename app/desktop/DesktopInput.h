#pragma once
// DesktopInput: turns the window's mouse, keyboard and focus events into the engine's
// input (engine::Input): a left-button drag is pointer 0 (a touch screen's finger arrives as
// the same mouse events), the arrow keys steer, Enter, Backspace, Escape and Space and typed
// characters go to text fields. Window coordinates are turned into pixels of the game area
// (origin bottom-left), so presses land where the interface is drawn at any window size.
// It also tracks whether the window is away (focus lost or minimised).

#include "render/Renderer.h"

struct GLFWwindow;

class DesktopInput {
 public:
  /// Installs the callbacks on `window` (one DesktopInput per window).
  explicit DesktopInput(GLFWwindow* window);
  ~DesktopInput();
  DesktopInput(const DesktopInput&) = delete;
  DesktopInput& operator=(const DesktopInput&) = delete;

  /// Where the game is drawn in the framebuffer, which is `framebufferHeight` pixels tall.
  void SetGameArea(const render::Viewport& game, int framebufferHeight);
  /// The mouse and the keyboard go nowhere from now on (a replay is the input); the focus
  /// is still followed.
  void Detach();
  /// The window lost the focus (after having had it) or is minimised.
  bool Away() const { return focusLost_ || iconified_; }

 private:
  static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
  static void OnCursor(GLFWwindow* window, double x, double y);
  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods);
  static void OnChar(GLFWwindow* window, unsigned int codepoint);
  static void OnFocus(GLFWwindow* window, int focused);
  static void OnIconify(GLFWwindow* window, int iconified);

  /// A window position (screen coordinates, origin top-left) in game pixels.
  void ToGame(double x, double y, float& gx, float& gy, bool& inside) const;

  GLFWwindow* window_;
  render::Viewport game_;
  int framebufferHeight_ = 1;
  bool pressed_ = false;
  bool focusLost_ = false;
  bool iconified_ = false;
};
