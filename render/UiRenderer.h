#pragma once
/// UiRenderer: draws the interface over the world from the interface's draw list
/// (engine::UiSystem::DrawList), in its order: root canvases by sorting order, each tree
/// depth first in sibling order.
///
/// Design
/// - Every widget becomes quads in one vertex buffer with one program and two textures
///   (the sprite atlas and the font's distance fields), so the whole interface is one draw
///   call however many widgets it has, and the draw order is simply the buffer order.
/// - Canvas units map to pixels by the canvas's scale factor (engine::Canvas), then to the
///   game area of the framebuffer; a widget's rotation and scale come with its
///   local-to-canvas matrix.
/// - Images: plain, painted icon, rounded box, ellipse or raised button (SpriteAtlas);
///   horizontal and vertical fills cut the quad, radial fills are cut in the shader.
/// - Texts: laid out in the rectangle with the font's advances and kerning, wrapped at
///   spaces when `wrap`, aligned; `outline` and `shadow` come from the distance field. Light
///   text that asks for neither gets a soft dark shadow, so numbers read over the bright
///   world (the game's look).
/// - Press feedback: a held button is drawn in the pressed tint its Selectable sets, where
///   its layout puts it. No sink or shrink here: a button that should move when pressed
///   moves itself (the game's UIButtonCustom shrinks and sinks), and a second one here made
///   it sink twice as far.
/// - A focused input field shows a blinking caret after its text.
/// - Buffers and lists are members reused every frame.

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Rect.h"
#include "render/DrawCounter.h"
#include "render/FontAtlas.h"
#include "render/GlProgram.h"
#include "render/Renderer.h"
#include "render/SpriteAtlas.h"

namespace engine {
class Image;
class Text;
class Transform;
struct UiDrawItem;
}  // namespace engine

namespace render {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// Builds the program, the sprite atlas and the font; false (logged) when the program
  /// does not build. A missing font only leaves texts undrawn.
  bool Initialize();
  /// Draws the current engine's interface into the game area `game` of the bound
  /// framebuffer.
  void Draw(const Viewport& game, DrawCounter& counter);

  SpriteAtlas& Sprites() { return sprites_; }
  const FontAtlas& Font() const { return font_; }

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 shape;
    glm::vec4 local;
  };
  /// Adds a quad; corners bottom-left, top-left, top-right, bottom-right.
  void Quad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color,
            const glm::vec4& shape, const glm::vec2 local[4], float fill, float fillMode);
  void AddImage(const engine::UiDrawItem& item, const engine::Image& image,
                const glm::mat4& toPixels);
  void AddText(const engine::UiDrawItem& item, const engine::Text& text, const glm::mat4& toPixels);
  void AddTextPass(const engine::Text& text, const glm::mat4& toPixels, const glm::vec2& offset,
                   const glm::vec4& color, float kind, float low, float high);
  void AddCaret(const engine::UiDrawItem& item, const engine::Text& text,
                const glm::mat4& toPixels);
  void LayoutLines(const engine::Text& text, float width);

  GlProgram program_;
  SpriteAtlas sprites_;
  FontAtlas font_;
  GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  size_t vertexCapacity_ = 0;
  size_t indexQuads_ = 0;
  bool ready_ = false;

  std::vector<Vertex> vertices_;
  struct Line {
    const char* begin;
    const char* end;
    float width;  // bake pixels
  };
  std::vector<Line> lines_;
  engine::Rect layoutRect_;  // the rectangle of the text being laid out, local units
  glm::vec2 caretAt_{0.f};   // local units: the end of the last text laid out
};

}  // namespace render
