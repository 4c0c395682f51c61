#pragma once
/// GameStateHash: a fingerprint of what a player could tell apart in a running game, in four
/// parts so that a difference says where it is: the physics bodies (position and rotation of
/// every active rigidbody), the runner's stack (its cubes, in order, where they are), the
/// saves (every value the store holds) and the screen (the time scale and which of the
/// interface's top-level panels and dialogs are up). Floats are hashed bit for bit: two runs
/// hash equal only when they are the same to the last bit.

#include <cstdint>
#include <string>

namespace engine {
class Engine;
}

namespace stackrunner {

struct GameStateHash {
  uint32_t bodies = 0;
  uint32_t stack = 0;
  uint32_t saves = 0;
  uint32_t screen = 0;

  bool operator==(const GameStateHash&) const = default;
  /// The parts that differ from `other`, as "bodies, saves", or empty.
  std::string Differences(const GameStateHash& other) const;
};

/// The current state of `engine`'s world and of the current preference store.
GameStateHash HashGameState(engine::Engine& engine);

}  // namespace stackrunner
