#pragma once
/// KeyParam: the parameter names of the level events (KeyEvent). Each constant is named
/// exactly like its text.

#include <string>

namespace stackrunner {

class KeyParam {
 public:
  KeyParam() = delete;

  static inline const std::string level_pass_ingame = "level_pass_ingame";  ///< "CurrentLevel"
  static inline const std::string level_pass_ui = "level_pass_ui";          ///< "CurrentLevelUI"
  static inline const std::string level_fail_ingame = "level_fail_ingame";  ///< "CurrentLevel"
};

}  // namespace stackrunner
