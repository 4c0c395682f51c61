#pragma once
/// OffscreenContext: an OpenGL ES 3.0 context with no window and no display (EGL's
/// surfaceless platform, Mesa), with a colour framebuffer of a chosen size to draw into and
/// read back. Screenshots and the rendering tests draw through it.
///
/// Creation never asserts: when EGL or a GLES 3 context is not available, Create returns
/// null and `reason` says why.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace render {

class OffscreenContext {
 public:
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  /// Makes a context, current on this thread, with a `width` x `height` RGBA framebuffer.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& reason);

  /// Resizes the framebuffer (its contents are lost).
  void Resize(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The framebuffer to draw into (pass it to Renderer::Render).
  unsigned Framebuffer() const { return framebuffer_; }
  /// The GL_RENDERER string ("llvmpipe ...").
  std::string RendererName() const;

  /// Waits for drawing to end and reads the framebuffer as RGBA rows, top row first.
  std::vector<uint8_t> ReadPixels() const;

 private:
  OffscreenContext() = default;
  void MakeFramebuffer();

  void* display_ = nullptr;
  void* context_ = nullptr;
  unsigned framebuffer_ = 0;
  unsigned colour_ = 0;
  unsigned depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

/// Writes RGBA rows (top row first) as a PNG; false (logged) when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace render
