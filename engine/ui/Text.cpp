/*
 * Gives each text alignment its content-file name, which has to match the name RegisterUiContent
 * registers for it.
 */
#include "engine/ui/Text.h"

namespace engine {

const char* ToString(TextAlignment alignment) {
  switch (alignment) {
    case TextAlignment::UpperLeft:
      return "UpperLeft";
    case TextAlignment::UpperCenter:
      return "UpperCenter";
    case TextAlignment::UpperRight:
      return "UpperRight";
    case TextAlignment::MiddleLeft:
      return "MiddleLeft";
    case TextAlignment::MiddleCenter:
      return "MiddleCenter";
    case TextAlignment::MiddleRight:
      return "MiddleRight";
    case TextAlignment::LowerLeft:
      return "LowerLeft";
    case TextAlignment::LowerCenter:
      return "LowerCenter";
    case TextAlignment::LowerRight:
      return "LowerRight";
  }
  // Reached only by a value outside the enum. Having no default case lets compilers warn about an
  // enumerator missing above.
  return "MiddleCenter";
}

}  // namespace engine
