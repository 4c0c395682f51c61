#pragma once
/// QualityPreset: what each graphics quality index means to the renderer. Index 0 is the
/// best picture (multisampling, full resolution); higher indices trade picture for speed on
/// weak phones, down to index 6 (no multisampling, the world drawn at a lower resolution and
/// scaled up). The interface is always drawn at the full resolution so text stays sharp.

namespace render {

struct QualityPreset {
  int samples = 4;          ///< multisampling samples of the 3D pass; 0 is none
  float renderScale = 1.f;  ///< fraction of the window's pixels the 3D pass draws, 0..1
  bool particles = true;    ///< particle effects drawn
  bool blobShadows = true;  ///< soft shadows under moving things drawn
};

/// Number of presets; valid indices are 0 .. kQualityPresetCount - 1.
inline constexpr int kQualityPresetCount = 7;

/// The preset at `index`, clamped to the valid range.
QualityPreset QualityPresetFor(int index);

}  // namespace render
