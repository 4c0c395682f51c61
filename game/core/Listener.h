#pragma once
/// Listener: a bus callback with an identity, so that it can be removed again.
///
/// A std::function cannot be compared, yet RemoveListener must find "the same callback".
/// A Listener wraps the callable in a shared, immutable cell; copies share the cell and
/// compare equal, two Listeners made separately never do (even from the same lambda).
/// Keep the Listener you registered to remove it later:
///   Listener onWin = [this](engine::Component*, const std::any&) { ShowWin(); };
///   EventDispatcherExtension::RegisterListener(this, EventID::Win, onWin);
///   ...
///   EventDispatcher::Instance()->RemoveListener(EventID::Win, onWin);
/// Copying a Listener never allocates, so a post copies the one it calls.

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {
class Component;
}

namespace stackrunner {

class Listener {
 public:
  /// The call a bus makes: the sending component (may be null) and the untyped parameter
  /// (empty for events without one; bool for ChangeUI, int for SetSkin).
  using Callback = std::function<void(engine::Component* sender, const std::any& param)>;

  /// A missing listener: posting to it counts as an error of that listener.
  Listener() = default;
  /// A new identity around `callback` (an empty function is a missing listener too).
  Listener(Callback callback)  // NOLINT: implicit so lambdas register directly
      : cell_(std::make_shared<const Callback>(std::move(callback))) {}
  template <class F,
            class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Listener> &&
                                     !std::is_same_v<std::decay_t<F>, Callback> &&
                                     std::is_invocable_v<F&, engine::Component*, const std::any&>>>
  Listener(F&& f)  // NOLINT: implicit so lambdas register directly
      : Listener(Callback(std::forward<F>(f))) {}

  /// True when there is something to call.
  explicit operator bool() const { return cell_ != nullptr && static_cast<bool>(*cell_); }

  /// Calls the callback; throws std::bad_function_call for a missing listener.
  void operator()(engine::Component* sender, const std::any& param) const {
    if (!*this) throw std::bad_function_call();
    (*cell_)(sender, param);
  }

  /// Same identity: one is a copy of the other.
  bool operator==(const Listener& other) const { return cell_ == other.cell_; }

 private:
  std::shared_ptr<const Callback> cell_;
};

}  // namespace stackrunner
