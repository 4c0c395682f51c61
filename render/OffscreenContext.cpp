/*
 * Sets up EGL without a window and gives GL a framebuffer made of renderbuffers to draw into.
 * Create goes from display to config to context, makes the context current and only then calls
 * MakeFramebuffer, since GL calls need a current context. Resize rebuilds that framebuffer, and
 * ReadPixels copies it out with the rows flipped to the order WritePng passes on. In the browser
 * build Create returns null with a reason.
 */
#include "render/OffscreenContext.h"

#include <algorithm>

#include <stb/stb_image_write.h>

#include "engine/platform/Log.h"
#include "render/GlHeaders.h"

#ifndef __EMSCRIPTEN__
#include <EGL/egl.h>
#include <EGL/eglext.h>
#endif

namespace render {

#ifndef __EMSCRIPTEN__

namespace {

// Prefers Mesa's surfaceless platform, which needs no display server. The entry point belongs to
// an extension, so it is looked up at run time; when it is missing or gives no display, the
// default display is used instead.
EGLDisplay SurfacelessDisplay() {
  auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
      eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay != nullptr) {
    EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (d != EGL_NO_DISPLAY) return d;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string& reason) {
  EGLDisplay display = SurfacelessDisplay();
  if (display == EGL_NO_DISPLAY) {
    reason = "no EGL display (surfaceless platform unavailable)";
    return nullptr;
  }
  EGLint major = 0, minor = 0;
  if (eglInitialize(display, &major, &minor) != EGL_TRUE) {
    reason = "eglInitialize failed";
    return nullptr;
  }
  // The surface type must be given as 0: left out, it defaults to EGL_WINDOW_BIT, and configs that
  // cannot draw to windows would be filtered out.
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, 0,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig also succeeds when nothing matches, so the count is tested as well.
  if (eglChooseConfig(display, configAttributes, &config, 1, &count) != EGL_TRUE || count < 1) {
    reason = "no EGL config for OpenGL ES 3 without a surface";
    eglTerminate(display);
    return nullptr;
  }
  // eglCreateContext makes a context for the API bound on this thread, so the binding comes first.
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    reason = "eglCreateContext for OpenGL ES 3.0 failed";
    eglTerminate(display);
    return nullptr;
  }
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) != EGL_TRUE) {
    reason = "eglMakeCurrent without a surface failed";
    eglDestroyContext(display, context);
    eglTerminate(display);
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach, hence the plain new. The size
  // must be set before MakeFramebuffer, which reads it.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->display_ = display;
  c->context_ = context;
  c->width_ = width;
  c->height_ = height;
  c->MakeFramebuffer();
  return c;
}

// The GL objects go first, while the context is still current; it is then released from the
// thread, because EGL puts off destroying a context that is current.
OffscreenContext::~OffscreenContext() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  // The display is left initialised: EGL displays are shared per process, and another
  // context (a later test) may still be using it.
}

#else  // __EMSCRIPTEN__: the browser build always draws into its canvas.

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int, int, std::string& reason) {
  reason = "off-screen contexts are not available in the browser";
  return nullptr;
}

OffscreenContext::~OffscreenContext() = default;

#endif

// Allocates colour and a combined depth and stencil buffer at width_ x height_, freeing any
// earlier set first. The handles start at 0, so the first call deletes nothing. The new
// framebuffer stays bound on return.
void OffscreenContext::MakeFramebuffer() {
  if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
  if (colour_ != 0) glDeleteRenderbuffers(1, &colour_);
  if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

// An unchanged size returns early and keeps the contents and the handle; otherwise framebuffer_ is
// made anew, so callers should ask Framebuffer() again.
void OffscreenContext::Resize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MakeFramebuffer();
}

std::string OffscreenContext::RendererName() const {
  const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "unknown";
}

// Needs this context to be current, and leaves framebuffer_ bound.
std::vector<uint8_t> OffscreenContext::ReadPixels() const {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  // Rows are packed without padding, as the vector's size assumes; an alignment of 8 would pad
  // rows of an odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> topDown(bottomUp.size());
  const size_t row = static_cast<size_t>(width_) * 4;
  // GL returns the bottom row first. With a height of 3, output rows 0, 1 and 2 come from input
  // rows 2, 1 and 0.
  for (int y = 0; y < height_; ++y)
    std::copy_n(bottomUp.data() + (height_ - 1 - y) * row, row, topDown.data() + y * row);
  return topDown;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The last argument is the stride in bytes: four per pixel, no gap between rows. The vector must
  // hold width * height * 4 bytes.
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    engine::Log::Error("Render: [" + path + "] cannot write the PNG, nothing saved");
    return false;
  }
  return true;
}

}  // namespace render
