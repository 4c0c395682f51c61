/*
 * Compares preference values exactly and names their types.
 */
#include "engine/prefs/PrefsBackend.h"

#include <bit>

namespace engine {

bool SamePrefValue(const PrefValue& a, const PrefValue& b) {
  // Also guards the std::get below, which throws on another type.
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a))
    return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
  return a == b;
}

const char* PrefTypeName(const PrefValue& value) {
  // The indices follow the order of PrefValue's alternatives; keep them in step.
  switch (value.index()) {
    case 0:
      return "int";
    case 1:
      return "float";
    default:
      return "text";
  }
}

}  // namespace engine
