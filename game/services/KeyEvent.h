#pragma once
/// KeyEvent: the names of the level events sent to the primary analytics service. Each
/// constant is named exactly like its text.

#include <string>

namespace stackrunner {

class KeyEvent {
 public:
  KeyEvent() = delete;

  static inline const std::string level_pass = "level_pass";  ///< a level won
  static inline const std::string level_ui = "level_ui";      ///< a level won, shown number
  static inline const std::string level_fail = "level_fail";  ///< a level lost
};

}  // namespace stackrunner
