#pragma once
// WaitUntil: the analytics tests' one way to wait: a condition checked in a loop, with a
// generous deadline, never a fixed sleep.

#include <chrono>
#include <functional>
#include <thread>

namespace analytics_test {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::seconds kDeadline{120};

/// Calls `step` until `done` holds; false after `deadline`.
inline bool WaitUntil(const std::function<bool()>& done, const std::function<void()>& step = {},
                      std::chrono::seconds deadline = kDeadline) {
  const Clock::time_point end = Clock::now() + deadline;
  while (!done()) {
    if (Clock::now() > end) return false;
    if (step)
      step();
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

}  // namespace analytics_test
