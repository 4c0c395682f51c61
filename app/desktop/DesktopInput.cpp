/*
 * GLFW calls the static callbacks, which translate each event and pass it to engine::Input at
 * once. Those that need state find their object through the window's user pointer, so no other
 * code may use that pointer while the object lives. ToGame works from the rectangle and height
 * last given to SetGameArea, which must therefore be called again whenever the layout changes. The
 * window must outlive the object, as the destructor still calls GLFW on it.
 */
#include "app/desktop/DesktopInput.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <string>

#include "engine/input/Input.h"

namespace {

// Null once the destructor has cleared the pointer, so callers check it.
DesktopInput* From(GLFWwindow* window) {
  return static_cast<DesktopInput*>(glfwGetWindowUserPointer(window));
}

// Encodes one code point as one to four UTF-8 bytes: the first holds the length marker and the top
// bits, each later one 0x80 plus six bits. U+00E9 becomes C3 A9, and U+20AC becomes E2 82 AC.
std::string Utf8(unsigned int cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Writes key only when it returns true; OnKey passes it in uninitialised and must not read it
// otherwise.
bool KeyOf(int glfwKey, engine::Key& key) {
  switch (glfwKey) {
    case GLFW_KEY_LEFT:
      key = engine::Key::Left;
      return true;
    case GLFW_KEY_RIGHT:
      key = engine::Key::Right;
      return true;
    case GLFW_KEY_UP:
      key = engine::Key::Up;
      return true;
    case GLFW_KEY_DOWN:
      key = engine::Key::Down;
      return true;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
      key = engine::Key::Enter;
      return true;
    case GLFW_KEY_BACKSPACE:
      key = engine::Key::Backspace;
      return true;
    case GLFW_KEY_ESCAPE:
      key = engine::Key::Escape;
      return true;
    case GLFW_KEY_SPACE:
      key = engine::Key::Space;
      return true;
    default:
      return false;
  }
}

}  // namespace

DesktopInput::DesktopInput(GLFWwindow* window) : window_(window) {
  glfwSetWindowUserPointer(window, this);
  glfwSetMouseButtonCallback(window, OnMouseButton);
  glfwSetCursorPosCallback(window, OnCursor);
  glfwSetKeyCallback(window, OnKey);
  glfwSetCharCallback(window, OnChar);
  glfwSetWindowFocusCallback(window, OnFocus);
  glfwSetWindowIconifyCallback(window, OnIconify);
}

DesktopInput::~DesktopInput() {
  Detach();
  glfwSetWindowFocusCallback(window_, nullptr);
  glfwSetWindowIconifyCallback(window_, nullptr);
  glfwSetWindowUserPointer(window_, nullptr);
}

// Leaves the user pointer in place, because OnFocus and OnIconify still need it. The destructor
// calls this too; clearing a callback twice does no harm.
void DesktopInput::Detach() {
  glfwSetMouseButtonCallback(window_, nullptr);
  glfwSetCursorPosCallback(window_, nullptr);
  glfwSetKeyCallback(window_, nullptr);
  glfwSetCharCallback(window_, nullptr);
}

void DesktopInput::SetGameArea(const render::Viewport& game, int framebufferHeight) {
  game_ = game;
  framebufferHeight_ = framebufferHeight;
}

void DesktopInput::ToGame(double x, double y, float& gx, float& gy, bool& inside) const {
  // Window coordinates can differ from framebuffer pixels (high-density screens).
  int ww = 1, wh = 1, fw = 1, fh = 1;
  glfwGetWindowSize(window_, &ww, &wh);
  glfwGetFramebufferSize(window_, &fw, &fh);
  // Scales to framebuffer pixels, then flips y. With a 540 x 960 window on a 1080 x 1920
  // framebuffer, the point (270, 240) becomes x = 540 and y = 1920 - 480 = 1440. The divisor falls
  // back to 1 when the window reports a zero size.
  const double px = x * fw / (ww > 0 ? ww : 1);
  const double py = framebufferHeight_ - y * fh / (wh > 0 ? wh : 1);
  gx = static_cast<float>(px - game_.x);
  gy = static_cast<float>(py - game_.y);
  // Both edges count as inside. Positions outside still get coordinates, possibly negative, which
  // a drag leaving the game area relies on.
  inside = gx >= 0.f && gy >= 0.f && gx <= game_.width && gy <= game_.height;
}

void DesktopInput::OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
  DesktopInput* self = From(window);
  if (self == nullptr || button != GLFW_MOUSE_BUTTON_LEFT) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  float gx = 0, gy = 0;
  bool inside = false;
  self->ToGame(x, y, gx, gy, inside);
  // A press must start inside the game area, but its release counts anywhere; otherwise letting go
  // outside would leave pointer 0 down.
  if (action == GLFW_PRESS && inside && !self->pressed_) {
    self->pressed_ = true;
    engine::Input::PointerDown(0, {gx, gy});
  } else if (action == GLFW_RELEASE && self->pressed_) {
    self->pressed_ = false;
    engine::Input::PointerUp(0, {gx, gy});
  }
}

void DesktopInput::OnCursor(GLFWwindow* window, double x, double y) {
  DesktopInput* self = From(window);
  if (self == nullptr || !self->pressed_) return;
  float gx = 0, gy = 0;
  bool inside = false;
  self->ToGame(x, y, gx, gy, inside);
  engine::Input::PointerMove(0, {gx, gy});
}

void DesktopInput::OnKey(GLFWwindow* /*window*/, int glfwKey, int /*scancode*/, int action,
                         int /*mods*/) {
  engine::Key key;
  if (!KeyOf(glfwKey, key)) return;
  // Backspace alone repeats while held, to go on deleting; other keys give one KeyDown per press.
  if (action == GLFW_PRESS || (action == GLFW_REPEAT && key == engine::Key::Backspace))
    engine::Input::KeyDown(key);
  else if (action == GLFW_RELEASE)
    engine::Input::KeyUp(key);
}

void DesktopInput::OnChar(GLFWwindow* /*window*/, unsigned int codepoint) {
  // Characters arrive separately from keys, so pressing Space produces both a KeyDown and a typed
  // " ".
  engine::Input::TypeText(Utf8(codepoint));
}

void DesktopInput::OnFocus(GLFWwindow* window, int focused) {
  // The flag starts false and changes only on an event, so a window that never had the focus is
  // not away.
  if (DesktopInput* self = From(window)) self->focusLost_ = focused != GLFW_TRUE;
}

void DesktopInput::OnIconify(GLFWwindow* window, int iconified) {
  if (DesktopInput* self = From(window)) self->iconified_ = iconified == GLFW_TRUE;
}
