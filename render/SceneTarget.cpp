/*
 * Draws a frame into renderbuffers and copies the result to a framebuffer chosen by the caller.
 * Begin rebuilds the storage when the clamped size or sample count differs from the current one,
 * then binds it for drawing; Present blits it out, passing through a single-sample copy when
 * samples are in use. Release serves both the rebuild and the destructor. Each step needs the
 * owning GL context to be current, and Present needs an earlier Begin.
 */
#include "render/SceneTarget.h"

#include <algorithm>

namespace render {

SceneTarget::~SceneTarget() {
  Release();
}

// Zero stands for "not created", so a partly built or already released target can pass through
// here.
void SceneTarget::Release() {
  if (drawFramebuffer_ != 0) glDeleteFramebuffers(1, &drawFramebuffer_);
  if (resolveFramebuffer_ != 0) glDeleteFramebuffers(1, &resolveFramebuffer_);
  GLuint buffers[] = {colour_, depth_, resolveColour_};
  for (GLuint b : buffers)
    if (b != 0) glDeleteRenderbuffers(1, &b);
  drawFramebuffer_ = resolveFramebuffer_ = colour_ = depth_ = resolveColour_ = 0;
  width_ = height_ = 0;
  // A clamped sample count is at least 0, so -1 makes the next Begin rebuild.
  samples_ = -1;
}

void SceneTarget::Begin(int width, int height, int samples) {
  // A window collapsed to 0 pixels still gets 1 x 1 storage, since an empty attachment would leave
  // the framebuffer incomplete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamping before the comparison matters: asking for 8 where the limit is 4 stores 4, so
  // repeating the request does not rebuild every frame.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (width != width_ || height != height_ || samples != samples_) {
    Release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &drawFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
      // Multisampled pictures cannot be scaled while resolving: resolve at the same size
      // first, scale on the way to the window.
      glGenRenderbuffers(1, &resolveColour_);
      glBindRenderbuffer(GL_RENDERBUFFER, resolveColour_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
      glGenFramebuffers(1, &resolveFramebuffer_);
      glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                resolveColour_);
    }
  }
  // Needed on both paths: nothing was bound if the storage was kept, and a rebuild with samples
  // leaves the resolve framebuffer bound.
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  glViewport(0, 0, width_, height_);
}

void SceneTarget::Present(GLuint framebuffer, int x, int y, int w, int h) {
  GLuint source = drawFramebuffer_;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    source = resolveFramebuffer_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // An unscaled copy maps pixel to pixel, so nearest filtering keeps it exact.
  const bool sameSize = w == width_ && h == height_;
  glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  // Later drawing lands in the destination, but the viewport still has the picture's size until
  // the caller changes it.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

}  // namespace render
