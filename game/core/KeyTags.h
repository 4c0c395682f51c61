#pragma once
/// KeyTags: every object tag the game tests, searches or assigns. Each constant is named
/// exactly like its text; tests are exact and case-sensitive (GameObject::CompareTag).
/// The physics layers "Ground" and "BoxBreak" carry the same texts as the tags.

#include <string>

namespace stackrunner {

class KeyTags {
 public:
  KeyTags() = delete;

  static inline const std::string Obstacle = "Obstacle";        ///< walls of boxes
  static inline const std::string CollectCube = "CollectCube";  ///< cubes lying on the track
  static inline const std::string TurnLeft = "TurnLeft";
  static inline const std::string TurnRight = "TurnRight";
  static inline const std::string Ground = "Ground";  ///< road pieces
  static inline const std::string Speed1 = "Speed1";
  static inline const std::string Speed2 = "Speed2";
  static inline const std::string Speed3 = "Speed3";
  static inline const std::string FinishLine = "FinishLine";
  static inline const std::string LadderCollider = "LadderCollider";  ///< reward ladder steps
  static inline const std::string End = "End";                        ///< end of the track
  static inline const std::string Magnet = "Magnet";
  static inline const std::string Player = "Player";  ///< the runner's body
  static inline const std::string CheckPoint = "CheckPoint";
  static inline const std::string Gem = "Gem";
  static inline const std::string Gold = "Gold";  ///< coins
  static inline const std::string Bridge = "Bridge";
  static inline const std::string Lava = "Lava";
  static inline const std::string Background = "Background";  ///< scenery
  static inline const std::string CylinderTurnAround = "CylinderTurnAround";
  static inline const std::string BoxBreak = "BoxBreak";  ///< boxes already hit by a ball
  static inline const std::string Ball = "Ball";
};

}  // namespace stackrunner
