#include "engine/time/Routine.h"

#include <exception>
#include <string>

#include "engine/platform/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() noexcept {
  // An error inside a routine ends that routine only; the frame goes on.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine: ended by an error: ") + e.what());
  } catch (...) {
    Log::Error("Routine: ended by an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
