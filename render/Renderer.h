#pragma once
/// Renderer: draws the current engine's frame — the world through the main camera, then the
/// interface on top — into a framebuffer of the GL context that is current. The desktop
/// window, the browser canvas and the off-screen screenshots all draw through it.
///
/// The world is drawn off-screen at the quality preset's resolution and multisampling
/// (engine::Platform::QualityLevel(), see QualityPreset) and scaled into the game's
/// viewport; the interface is drawn at the full resolution over it. A window wider than 3:4
/// shows the game in a centred portrait column (the rest is a plain border), since the game
/// is laid out for a phone held upright.

#include <memory>

namespace render {

/// A rectangle of a framebuffer in pixels, origin bottom-left (GL's convention).
struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

/// What building one frame took.
struct FrameStats {
  int drawCalls = 0;       ///< glDraw* calls of the frame (world and interface)
  int worldDrawCalls = 0;  ///< of which the world
  int instances = 0;       ///< meshes, particles and shadows drawn
  int triangles = 0;       ///< triangles submitted
  int meshes = 0;          ///< enabled mesh renderers in the scene (before culling)
  /// CPU time of the renderer's own work to build the frame — walking the scene and the
  /// interface, sorting, laying out text, filling vertex data — milliseconds
  double buildMilliseconds = 0;
  /// The rest of Render's time: the GL driver taking the frame (on llvmpipe this includes
  /// vertex shading, which a GPU does elsewhere), milliseconds
  double submitMilliseconds = 0;
  int sceneWidth = 0;  ///< pixels of the world picture (after the render scale)
  int sceneHeight = 0;
  int samples = 0;         ///< multisampling samples of the world picture
  int qualityLevel = 0;    ///< preset index used
  bool drewWorld = false;  ///< false when no camera was found
};

class Renderer {
 public:
  /// Widest game area, width over height; wider framebuffers get side borders.
  static constexpr float kWidestAspect = 0.75f;

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  /// Prepares programs, meshes, the sprite atlas and the font on the current GL context.
  /// False (with the reason logged) when the context cannot run them; Render then only
  /// clears.
  bool Initialize();
  /// Draws the current engine's frame into `framebuffer` (0: the window's), `width` x
  /// `height` pixels.
  const FrameStats& Render(int width, int height, unsigned framebuffer = 0);
  /// The figures of the last Render.
  const FrameStats& LastFrame() const;

  /// Where the game sits in a `width` x `height` framebuffer.
  static Viewport GameViewport(int width, int height);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace render
