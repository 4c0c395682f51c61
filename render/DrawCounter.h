#pragma once
/// DrawCounter: what one frame asked of the GPU, counted where the draw calls are made, and
/// the time the renderer's own work took (walking the scene, sorting, filling buffers),
/// apart from the time spent in the GL driver.

#include <chrono>

namespace render {

struct DrawCounter {
  int drawCalls = 0;             ///< glDraw* calls
  int instances = 0;             ///< mesh instances, particles and blob shadows drawn
  int triangles = 0;             ///< triangles submitted (instances times their triangles)
  int meshes = 0;                ///< enabled mesh renderers looked at (before culling)
  double buildMilliseconds = 0;  ///< the renderer's own CPU work, milliseconds

  void Reset() { *this = DrawCounter{}; }
};

/// Adds the time from its making to its end to a counter's build time.
class BuildTimer {
 public:
  explicit BuildTimer(DrawCounter& counter)
      : counter_(counter), start_(std::chrono::steady_clock::now()) {}
  ~BuildTimer() {
    counter_.buildMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_)
            .count();
  }
  BuildTimer(const BuildTimer&) = delete;
  BuildTimer& operator=(const BuildTimer&) = delete;

 private:
  DrawCounter& counter_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace render
