#pragma once
/// DrawCounter: what one frame asked of the GPU, counted where the draw calls are made.

namespace render {

struct DrawCounter {
  int drawCalls = 0;  ///< glDraw* calls
  int instances = 0;  ///< mesh instances, particles and blob shadows drawn
  int triangles = 0;  ///< triangles submitted (instances times their triangles)

  void Reset() { *this = DrawCounter{}; }
};

}  // namespace render
