#include "render/QualityPreset.h"

#include <algorithm>

namespace render {
namespace {

// Best first. Multisampling goes before resolution: on a phone the resolution drop is the
// bigger saving but also the more visible one.
constexpr QualityPreset kPresets[kQualityPresetCount] = {
    {4, 1.00f, true, true},   // 0
    {4, 1.00f, true, true},   // 1
    {2, 1.00f, true, true},   // 2
    {2, 0.85f, true, true},   // 3
    {0, 0.85f, true, true},   // 4
    {0, 0.75f, true, true},   // 5
    {0, 0.50f, true, false},  // 6
};

}  // namespace

QualityPreset QualityPresetFor(int index) {
  return kPresets[std::clamp(index, 0, kQualityPresetCount - 1)];
}

}  // namespace render
