/*
 * Turns the interface's draw list into one vertex buffer of quads and draws it with a single call.
 * Initialize must succeed first; each Draw then clears vertices_, lets AddImage and AddText append
 * quads in list order, uploads them and draws. A text is first split into lines_ by LayoutLines,
 * then placed by one or more AddTextPass calls that read lines_ and layoutRect_ and leave the
 * caret position in caretAt_. These members are scratch state shared between the steps, so texts
 * must be handled one at a time and in that order.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "render/Shaders.h"

namespace render {
namespace {

// These values travel in the x of a vertex's shape attribute, so quads of different kinds can
// share one draw call.
constexpr float kSolid = 0.f, kIcon = 1.f, kRoundedBox = 2.f, kEllipse = 3.f, kGlyph = 4.f,
                kGlyphEffect = 5.f, kButton = 6.f, kFade = 7.f, kFrame = 8.f;
// How much the distance field, scaled to 0..1, changes over one bake pixel; AddText uses it to
// turn a border width into a field range.
constexpr float kFieldPerBakePixel = FontAtlas::kDistancePerPixel / 255.f;
constexpr float kEdge = FontAtlas::kOnEdge / 255.f;

// Weighs the channels by perceived brightness and ignores alpha: white gives 1, pure blue only
// 0.0722.
float Luminance(const glm::vec4& c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// The w of 1 makes the matrix's translation count.
glm::vec2 Apply(const glm::mat4& m, const glm::vec2& p) {
  return glm::vec2(m * glm::vec4(p, 0.f, 1.f));
}

bool IsSpace(uint32_t c) {
  return c == ' ' || c == '\t';
}

}  // namespace

// GL ignores the name 0 here, so objects that were never made need no check, but the GL context
// must still be current.
UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vao_);
  GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
}

// When the program fails, this returns before making any buffers, and ready_ stays false so Draw
// does nothing. The font's result is not checked here because AddText asks Loaded for itself.
bool UiRenderer::Initialize() {
  ready_ = program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment);
  if (!ready_) return false;
  sprites_.Build();
  font_.Load();

  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so vertexBuffer_
  // has to be bound first. Draw later replaces that buffer's storage but keeps its name, so this
  // setup stays valid.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, shape)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, local)));
  glGenBuffers(1, &indexBuffer_);
  // The index buffer binding is part of the vertex array's state, so it must be made while vao_ is
  // bound; Draw then gets it back by binding vao_ alone.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBindVertexArray(0);
  return true;
}

// The four vertices must come in the same corner order in all arrays, since the index pattern in
// Draw relies on it. The fill amount and fill mode ride in the z and w of local.
void UiRenderer::Quad(const glm::vec2 corners[4], const glm::vec2 uv[4], const glm::vec4& color,
                      const glm::vec4& shape, const glm::vec2 local[4], float fill,
                      float fillMode) {
  for (int i = 0; i < 4; ++i)
    vertices_.push_back({corners[i], uv[i], color, shape, glm::vec4(local[i], fill, fillMode)});
}

void UiRenderer::Draw(const Viewport& game, DrawCounter& counter) {
  engine::UiSystem* ui = engine::UiSystem::Current();
  if (!ready_ || ui == nullptr) return;
  const auto& items = ui->DrawList();
  if (items.empty()) return;
  // At least 1 on each axis, so a screen size of zero cannot cause a division by zero below.
  const glm::vec2 screen = glm::max(ui->ScreenSize(), glm::vec2(1.f));
  const glm::vec2 toGame = glm::vec2(game.width, game.height) / screen;

  {
    BuildTimer timer(counter);
    vertices_.clear();
    for (const engine::UiDrawItem& item : items) {
      const engine::Graphic* g = item.graphic;
      if (g == nullptr || !g->Enabled() || item.canvas == nullptr) continue;
      const float s = item.canvas->ScaleFactor();
      // Applied right to left: the widget's own matrix, then canvas units to screen pixels, then
      // screen to game area. With a scale factor of 2 and a game area half the screen's size, 100
      // canvas units end up as 100 pixels.
      const glm::mat4 toPixels =
          glm::scale(glm::mat4(1.f), glm::vec3(toGame * s, 1.f)) * item.localToCanvas;
      if (const auto* image = dynamic_cast<const engine::Image*>(g))
        AddImage(item, *image, toPixels);
      else if (const auto* text = dynamic_cast<const engine::Text*>(g))
        AddText(item, *text, toPixels);
    }
  }
  // Leaving here keeps the GL state untouched when no widget produced a quad.
  if (vertices_.empty()) return;

  const size_t quads = vertices_.size() / 4;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // The capacity counts bytes and at least doubles when it grows, so a slowly growing interface
  // does not change the buffer's size each frame.
  if (bytes > vertexCapacity_) vertexCapacity_ = std::max(bytes, vertexCapacity_ * 2);
  // Passing no data gives the buffer fresh storage each frame, so the driver need not wait for a
  // previous draw that still reads the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
  // The indices depend only on the quad's number, so they are rebuilt only when more quads are
  // needed than before. Quad 1 gets 4, 5, 6 and 4, 6, 7: two triangles sharing the diagonal from
  // bottom-left to top-right. The upload goes to the index buffer of the bound vao_.
  if (quads > indexQuads_) {
    indexQuads_ = std::max(quads, indexQuads_ * 2);
    std::vector<uint32_t> indices;
    indices.reserve(indexQuads_ * 6);
    for (uint32_t q = 0; q < indexQuads_; ++q) {
      const uint32_t v = q * 4;
      indices.insert(indices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4),
                 indices.data(), GL_STATIC_DRAW);
  }

  glViewport(game.x, game.y, game.width, game.height);
  // Overlap is settled by buffer order alone, so depth plays no part; with culling off, a widget
  // mirrored by a negative scale still shows.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of 1 so that coverage adds up properly: a half-transparent
  // quad over an empty target leaves alpha 0.5, where the colour factors would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uViewport"), static_cast<float>(game.width),
              static_cast<float>(game.height));
  glUniform1f(program_.Uniform("uFontEdge"), kEdge);
  glUniform1i(program_.Uniform("uSprites"), 0);
  glUniform1i(program_.Uniform("uFont"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sprites_.Texture());
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, font_.Texture());
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++counter.drawCalls;
  counter.triangles += static_cast<int>(quads * 2);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  // Depth writes must come back on, because clearing the depth buffer obeys this mask too.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

void UiRenderer::AddImage(const engine::UiDrawItem& item, const engine::Image& image,
                          const glm::mat4& toPixels) {
  const glm::vec4 color = image.EffectiveColor(item.alpha);
  if (color.a <= 0.f) return;
  const SpriteEntry* sprite = sprites_.Find(image.sprite);
  engine::Rect rect = image.DrawRect();
  // Only bitmaps read the atlas; for other shapes the coordinates stay zero and the half size and
  // local position describe the form.
  glm::vec2 uvMin(0.f), uvMax(0.f);
  if (sprite != nullptr && sprite->shape == SpriteShape::Bitmap) {
    uvMin = sprite->uvMin;
    uvMax = sprite->uvMax;
  }
  // Linear fills cut the rectangle and the texture alike; drawn shapes (rounded boxes,
  // pills) shrink instead, keeping their round ends, which reads better on a progress bar.
  const float fill = image.ClampedFillAmount();
  const bool drawnShape =
      sprite != nullptr &&
      (sprite->shape == SpriteShape::RoundedBox || sprite->shape == SpriteShape::Button ||
       sprite->shape == SpriteShape::Frame || sprite->shape == SpriteShape::Ellipse);
  float radialMode = 0.f;
  if (image.fillMethod == engine::FillMethod::Horizontal ||
      image.fillMethod == engine::FillMethod::Vertical) {
    if (fill <= 0.f) return;
    const int axis = image.fillMethod == engine::FillMethod::Horizontal ? 0 : 1;
    // The part to remove, in layout units: a width of 200 at fill 0.25 cuts 150. Origin 0 then
    // keeps the first 50 units, while another origin moves the minimum up by 150 and keeps the
    // last 50.
    const float cut = rect.size[axis] * (1.f - fill);
    // uv runs down the texture for y, so the vertical cut is mirrored there.
    const float uvSpan = (axis == 0 ? uvMax.x - uvMin.x : uvMax.y - uvMin.y) * (1.f - fill);
    if (image.fillOrigin == 0) {
      rect.size[axis] -= cut;
      if (axis == 0)
        uvMax.x -= uvSpan;
      else
        uvMin.y += uvSpan;
    } else {
      rect.min[axis] += cut;
      rect.size[axis] -= cut;
      if (axis == 0)
        uvMin.x += uvSpan;
      else
        uvMax.y -= uvSpan;
    }
  } else if (image.fillMethod == engine::FillMethod::Radial360) {
    if (fill <= 0.f) return;
    // Packs origin and direction into one number: origins 0 to 3 give 1 to 4, and clockwise adds
    // 4, so origin 2 clockwise is 7. A full circle keeps 0, which means no radial cut.
    if (fill < 1.f)
      radialMode = 1.f + static_cast<float>(std::clamp(image.fillOrigin, 0, 3)) +
                   (image.fillClockwise ? 4.f : 0.f);
  }

  const glm::vec2 corners[4] = {
      Apply(toPixels, rect.min), Apply(toPixels, {rect.min.x, rect.Max().y}),
      Apply(toPixels, rect.Max()), Apply(toPixels, {rect.Max().x, rect.min.y})};
  // Bottom corners take uvMax.y because v grows downward in the atlas while layout y grows upward.
  const glm::vec2 uv[4] = {{uvMin.x, uvMax.y}, uvMin, {uvMax.x, uvMin.y}, uvMax};
  // Pixels per layout unit along the widget's own axes.
  const glm::vec2 scale(glm::length(glm::vec2(toPixels[0])), glm::length(glm::vec2(toPixels[1])));
  // Half the size in pixels, taken from the lengths of the matrix columns, so rotating the widget
  // does not change it.
  const glm::vec2 half = rect.size * 0.5f * scale;
  // Radial fills turn about the whole image's centre, not the cut one's.
  const engine::Rect whole = image.DrawRect();
  // At scale 1, a plain 200-unit image cut to its left 50 has its centre moved by -75, so local x
  // runs from -100 to -50, still measured from the whole image's centre. Drawn shapes use 0 so
  // that their outline is centred on the shrunken rectangle.
  const glm::vec2 centreOffset =
      drawnShape ? glm::vec2(0.f) : (rect.Center() - whole.Center()) * scale;
  const glm::vec2 local[4] = {
      centreOffset + glm::vec2(-half.x, -half.y), centreOffset + glm::vec2(-half.x, half.y),
      centreOffset + glm::vec2(half.x, half.y), centreOffset + glm::vec2(half.x, -half.y)};

  // An image whose sprite is not found keeps this default and appears as a plain coloured
  // rectangle.
  glm::vec4 shape(kSolid, 0.f, half.x, half.y);
  if (sprite != nullptr) {
    // A negative radius asks for fully round ends: a half size of 60 by 20 gives 20. Other radii
    // are in layout units and follow the vertical scale.
    const float radius = sprite->radius < 0.f ? std::min(half.x, half.y) : sprite->radius * scale.y;
    switch (sprite->shape) {
      case SpriteShape::Solid:
        break;
      case SpriteShape::Bitmap:
        shape.x = kIcon;
        break;
      case SpriteShape::RoundedBox:
        shape = glm::vec4(kRoundedBox, radius, half.x, half.y);
        break;
      case SpriteShape::Ellipse:
        shape = glm::vec4(kEllipse, 0.f, half.x, half.y);
        break;
      case SpriteShape::Button:
        shape = glm::vec4(kButton, radius, half.x, half.y);
        break;
      case SpriteShape::Fade:
        shape = glm::vec4(kFade, 0.f, half.x, half.y);
        break;
      case SpriteShape::Frame:
        shape = glm::vec4(kFrame, radius, half.x, half.y);
        break;
    }
  }
  Quad(corners, uv, color, shape, local, fill, radialMode);
}

// Fills lines_ with pointers into the text's own string, so they hold only while that string is
// unchanged. The font size must be above zero because it divides here; AddText checks that first.
void UiRenderer::LayoutLines(const engine::Text& text, float width) {
  lines_.clear();
  const char* p = text.text.data();
  const char* end = p + text.text.size();
  // The width is converted to bake pixels once, so it compares directly with Measure. At half the
  // bake line height, 300 units become 600 bake pixels.
  const float bakeWidth = width / (text.fontSize / FontAtlas::kBakeLineHeight);
  // The test includes the end so that an empty text, or one ending in a newline, still gets an
  // empty last line. AddTextPass depends on lines_ never being empty when it subtracts 1 from the
  // size.
  while (p <= end) {
    const char* lineEnd = std::find(p, end, '\n');
    if (!text.wrap || font_.Measure(p, lineEnd) <= bakeWidth) {
      lines_.push_back({p, lineEnd, font_.Measure(p, lineEnd)});
    } else {
      // Greedy: take words while they fit; a word longer than the line stands alone.
      const char* start = p;
      // The latest space at which the line could end. With room for "one two" in "one two three",
      // it moves to the space after "two"; at the end the whole is too wide, so "one two" is
      // stored and "three" starts the next line.
      const char* lastBreak = nullptr;
      for (const char* q = p; q <= lineEnd;) {
        const char* next = q;
        // The line's end counts as a space, so the last word is tested for fit as well.
        const uint32_t c = q < lineEnd ? NextCodepoint(next, lineEnd) : ' ';
        if (IsSpace(c) || q == lineEnd) {
          if (font_.Measure(start, q) > bakeWidth && lastBreak != nullptr) {
            lines_.push_back({start, lastBreak, font_.Measure(start, lastBreak)});
            start = lastBreak;
            while (start < lineEnd && IsSpace(static_cast<unsigned char>(*start))) ++start;
            // Without a break to fall back on, the next test accepts the word even if it is too
            // wide, which keeps this loop from repeating forever.
            lastBreak = nullptr;
            continue;  // measure the same word again on the new line
          }
          lastBreak = q;
        }
        if (q == lineEnd) break;
        q = next;
      }
      lines_.push_back({start, lineEnd, font_.Measure(start, lineEnd)});
    }
    if (lineEnd == end) break;
    p = lineEnd + 1;
  }
}

// Places every line in layoutRect_ and adds one quad per visible glyph. LayoutLines must have run
// for the same text; offset, colour and field range are what make a pass a shadow, an outline or
// the face.
void UiRenderer::AddTextPass(const engine::Text& text, const glm::mat4& toPixels,
                             const glm::vec2& offset, const glm::vec4& color, float kind, float low,
                             float high) {
  using engine::TextAlignment;
  const float k = text.fontSize / FontAtlas::kBakeLineHeight;  // layout units per bake pixel
  const float lineHeight = text.fontSize * text.lineSpacing;
  const int a = static_cast<int>(text.alignment);
  // The alignment is read as a row-by-row grid of three columns: 7 gives column 1 and row 2, so
  // lower centre.
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  // The last line adds only the font size, not the spacing: three lines at size 20 and spacing 1.5
  // make 2 * 30 + 20 = 80.
  const float total = lineHeight * static_cast<float>(lines_.size() - 1) + text.fontSize;
  const engine::Rect& r = layoutRect_;
  float top = row == 0 ? r.Max().y : row == 1 ? r.Center().y + total * 0.5f : r.min.y + total;
  for (size_t i = 0; i < lines_.size(); ++i) {
    const Line& line = lines_[i];
    const float w = line.width * k;
    float x = column == 0 ? r.min.x : column == 1 ? r.Center().x - w * 0.5f : r.Max().x - w;
    const float baseline = top - font_.Ascent() * k - lineHeight * static_cast<float>(i);
    uint32_t previous = 0;
    for (const char* p = line.begin; p < line.end;) {
      const uint32_t cp = NextCodepoint(p, line.end);
      const GlyphInfo* g = font_.Glyph(cp);
      // A character without a glyph takes no room and leaves previous alone, so kerning applies
      // between its neighbours.
      if (g == nullptr) continue;
      if (previous != 0) x += font_.Kerning(previous, cp) * k;
      previous = cp;
      // Glyphs with no area, such as a space, add no quad but still move the pen.
      if (g->size.x > 0.f && g->size.y > 0.f) {
        // The glyph's y offset counts downward from the baseline, hence the minus in this y-up
        // space.
        const glm::vec2 topLeft =
            glm::vec2(x + g->offset.x * k, baseline - g->offset.y * k) + offset;
        const glm::vec2 bottomRight = topLeft + glm::vec2(g->size.x * k, -g->size.y * k);
        const glm::vec2 corners[4] = {
            Apply(toPixels, {topLeft.x, bottomRight.y}), Apply(toPixels, topLeft),
            Apply(toPixels, {bottomRight.x, topLeft.y}), Apply(toPixels, bottomRight)};
        const glm::vec2 uv[4] = {
            {g->uvMin.x, g->uvMax.y}, g->uvMin, {g->uvMax.x, g->uvMin.y}, g->uvMax};
        const glm::vec2 local[4] = {glm::vec2(0.f), glm::vec2(0.f), glm::vec2(0.f), glm::vec2(0.f)};
        Quad(corners, uv, color, glm::vec4(kind, low, high, 0.f), local, 1.f, 0.f);
      }
      x += g->advance * k;
    }
    // The pass's offset is left out, so shadow passes and the face all record the same caret
    // position.
    if (i + 1 == lines_.size()) caretAt_ = glm::vec2(x, baseline);
  }
}

// Appends effects before the face, because later quads cover earlier ones.
void UiRenderer::AddText(const engine::UiDrawItem& item, const engine::Text& text,
                         const glm::mat4& toPixels) {
  if (!font_.Loaded() || text.fontSize <= 0.f) return;
  const glm::vec4 color = text.EffectiveColor(item.alpha);
  // The field must point at this very text, so another text under the same focused field gets no
  // caret.
  const bool caret = [&] {
    const engine::Transform* parent = text.GetTransform()->Parent();
    const engine::InputField* field =
        parent != nullptr ? parent->GetGameObject()->GetComponent<engine::InputField>() : nullptr;
    return field != nullptr && field->IsFocused() && field->textComponent.Get() == &text;
  }();
  if ((text.text.empty() && !caret) || color.a <= 0.f) return;
  layoutRect_ = item.rect;
  LayoutLines(text, item.rect.Width());

  const float k = text.fontSize / FontAtlas::kBakeLineHeight;
  if (text.shadow || text.outline) {
    glm::vec4 effect = text.effectColor;
    // The effect fades along with its text: effect alpha 0.5 on an item at 0.5 with an opaque tint
    // gives 0.25.
    effect.a *= item.alpha * text.tint.a;
    // A soft border: at least a twentieth of the line height, whatever the effect distance,
    // solid near the glyph and fading out over its outer half.
    const float width = std::max(
        {std::abs(text.effectDistance.x), std::abs(text.effectDistance.y), text.fontSize * 0.05f});
    // Converts the width to a drop in field value. The cap keeps 1.3 times that drop at least 0.02
    // short of the whole edge value, so a wide border stays within the range the field can store.
    // With an edge of 0.5 and a drop of 0.2, the outline fades in from 0.24 to 0.42.
    const float field = std::min(width / k * kFieldPerBakePixel, (kEdge - 0.02f) / 1.3f);
    if (text.outline)
      AddTextPass(text, toPixels, glm::vec2(0.f), effect, kGlyphEffect,
                  std::max(kEdge - field * 1.3f, 0.01f), kEdge - field * 0.4f);
    if (text.shadow)
      AddTextPass(text, toPixels, text.effectDistance, effect, kGlyphEffect,
                  std::max(kEdge - 0.18f, 0.01f), kEdge + 0.02f);
  } else if (Luminance(color) > 0.6f) {
    // Light text over the world: a soft dark shadow just below it.
    AddTextPass(text, toPixels, glm::vec2(0.f, -text.fontSize * 0.05f),
                glm::vec4(0.05f, 0.08f, 0.15f, 0.38f * color.a), kGlyphEffect,
                std::max(kEdge - 0.3f, 0.01f), kEdge + 0.02f);
  }
  AddTextPass(text, toPixels, glm::vec2(0.f), color, kGlyph, 0.f, 0.f);
  // Has to follow the passes above, which set caretAt_.
  if (caret) AddCaret(item, text, toPixels);
}

// Adds the caret as a solid quad during the first half of each second: at 3.2 seconds it shows, at
// 3.7 it does not.
void UiRenderer::AddCaret(const engine::UiDrawItem& item, const engine::Text& text,
                          const glm::mat4& toPixels) {
  // Blinks twice a second, in real time (a paused game still edits text).
  if (std::fmod(engine::Time::UnscaledTime(), 1.0) >= 0.5) return;
  glm::vec2 at = caretAt_;
  // An empty text puts its caret at the left edge, whatever the alignment, with a baseline
  // slightly below the middle.
  if (text.text.empty()) {
    const engine::Rect& r = item.rect;
    at = glm::vec2(r.min.x, r.Center().y - text.fontSize * 0.35f);
  }
  // At least 2 layout units wide, so small text keeps a visible caret: size 20 would give only
  // 1.4.
  const float h = text.fontSize * 0.9f, w = std::max(text.fontSize * 0.07f, 2.f);
  // Starts a fifth of the font size below the baseline to cover descenders, and half a caret width
  // after the last glyph.
  const glm::vec2 bottom(at.x + w * 0.5f, at.y - text.fontSize * 0.2f);
  const glm::vec2 corners[4] = {Apply(toPixels, bottom), Apply(toPixels, bottom + glm::vec2(0, h)),
                                Apply(toPixels, bottom + glm::vec2(w, h)),
                                Apply(toPixels, bottom + glm::vec2(w, 0))};
  const glm::vec2 zero[4] = {glm::vec2(0.f), glm::vec2(0.f), glm::vec2(0.f), glm::vec2(0.f)};
  Quad(corners, zero, text.EffectiveColor(item.alpha), glm::vec4(kSolid, 0, 0, 0), zero, 1.f, 0.f);
}

}  // namespace render
