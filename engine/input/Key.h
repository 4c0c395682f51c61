#pragma once
/// The keys the game reads: arrows steer on the desktop, the rest edit text fields.

namespace engine {

enum class Key { Left, Right, Up, Down, Enter, Backspace, Escape, Space };

/// Number of Key values (they run from 0 to kKeyCount - 1).
inline constexpr int kKeyCount = static_cast<int>(Key::Space) + 1;

}  // namespace engine
