#pragma once
/// SceneTarget: the off-screen picture the world is drawn into — at the quality preset's
/// resolution and multisampling — then resolved and scaled into the window's framebuffer.
/// Keeping the world off-screen lets the interface be drawn at the full resolution on top.

#include "render/GlHeaders.h"

namespace render {

class SceneTarget {
 public:
  SceneTarget() = default;
  ~SceneTarget();
  SceneTarget(const SceneTarget&) = delete;
  SceneTarget& operator=(const SceneTarget&) = delete;

  /// Makes the target `width` x `height` pixels with `samples` multisampling samples (0 for
  /// none; clamped to what the driver offers), binds it and sets the viewport over it.
  void Begin(int width, int height, int samples);
  /// Copies the picture into `framebuffer`'s rectangle (x, y, w, h; pixels, origin
  /// bottom-left), resolving the samples and scaling with a linear filter.
  void Present(GLuint framebuffer, int x, int y, int w, int h);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Samples actually in use (after clamping).
  int Samples() const { return samples_; }

 private:
  void Release();

  GLuint drawFramebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint resolveColour_ = 0;
  int width_ = 0;
  int height_ = 0;
  int samples_ = -1;
};

}  // namespace render
