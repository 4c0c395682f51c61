#pragma once
/// Routines: C++20 coroutines hosted by a component.
///
/// A routine is a function returning `Routine` that awaits waits:
///   Routine Blink() { while (true) { co_await WaitForSeconds(0.5f); Toggle(); } }
///   host->StartRoutine(Blink(), "blink");
/// Starting one runs it at once up to its first wait. Waits elapse on the first frame at
/// which their time has passed, and never on the frame they began. A routine ends with its
/// host: destroying or deactivating the host's object drops it without resuming it.
/// NOTE: never make a routine from a lambda with captures; the lambda object dies before
/// the routine resumes. Use a member function or a free function taking its values by value.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

/// What a suspended routine waits for.
struct WaitRequest {
  enum class Kind { NextFrame, ScaledSeconds, RealtimeSeconds, EndOfFrame, Until };
  Kind kind = Kind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> until;
};

/// The coroutine type of a routine. Move-only; owned by the scheduler once started.
class Routine {
 public:
  struct promise_type {
    WaitRequest wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  Handle handle_ = nullptr;
};

namespace detail {
struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) noexcept { h.promise().wait = std::move(request); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits until the next frame's routine step.
inline detail::WaitAwaiter NextFrame() {
  return {{WaitRequest::Kind::NextFrame, 0.0, {}}};
}
/// Waits `seconds` of scaled game time (stands still while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {{WaitRequest::Kind::ScaledSeconds, seconds, {}}};
}
/// Waits `seconds` of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{WaitRequest::Kind::RealtimeSeconds, seconds, {}}};
}
/// Waits until the end of the current frame (after late update).
inline detail::WaitAwaiter WaitForEndOfFrame() {
  return {{WaitRequest::Kind::EndOfFrame, 0.0, {}}};
}
/// Waits until `condition` is true, tested once per frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {{WaitRequest::Kind::Until, 0.0, std::move(condition)}};
}

/// Identifies a started routine for StopRoutine. 0 means none.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

}  // namespace engine
