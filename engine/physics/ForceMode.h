#pragma once
/// ForceMode: how Rigidbody::AddForce and AddTorque apply their vector at the next physics step.

namespace engine {

enum class ForceMode {
  Force,           ///< newtons, over one step: velocity += force / mass * step
  Acceleration,    ///< units/s², over one step, mass ignored: velocity += value * step
  Impulse,         ///< newton-seconds, at once: velocity += impulse / mass
  VelocityChange,  ///< units/s, at once, mass ignored: velocity += value
};

}  // namespace engine
