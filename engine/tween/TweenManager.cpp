// Tween manager: owns every tween and advances them in phase 7 of the frame.
//
// Requirements
// - A tween belongs to its target (a component or a game object): when the target is
//   destroyed, or its object deactivated or being destroyed, the tween stops without
//   writing again and without running its completion. Tweens without a target run until
//   they finish or are killed (they survive scene changes).
// - Scaled tweens follow game time (they stand still at time scale 0); unscaled ones follow
//   real time. A tween's delay and loops use the same clock as the tween.
// - Completions run inside the tween phase, in creation order. Whatever a completion (or a
//   custom setter) does is safe: start tweens, kill this or other tweens, destroy or
//   deactivate objects. A tween started while the phase runs is first advanced in the next
//   frame's phase.
// - Once the pool is warm, advancing allocates nothing.
//
// Algorithm
// - Records live in a deque (stable addresses while it grows) and are named by
//   (index, generation); freeing a slot bumps its generation, so stale handles read as
//   inactive. `order_` lists (index, generation) in creation order; entries of freed slots
//   go stale and are compacted after each pass.
// - A tween remembers the scaled and the real clock at its creation. Its elapsed time is
//   clock - creation - delay, so it never accumulates rounding from frame to frame and a
//   tween started during a frame counts time from that frame on (as routine waits do).
//   The value at elapsed e: loop k = floor(e / duration), progress t within it; a Yoyo loop
//   with odd k plays the curve backwards; an Incremental loop adds k times the change.
// - The start value is read when the delay is over (the first phase the tween begins in);
//   a relative end value is added to it then.
// - Slots freed while user code runs (getter, setter, completion) are recycled (their
//   callbacks released, the slot reused) only once no user code of the manager is on the
//   stack, so a callback never destroys the function object that is running it.
//
// Assumptions: single thread (the engine's main thread); one manager per engine.

#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include <glm/gtc/quaternion.hpp>

#include "engine/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Wrap360.h"

namespace engine {
namespace {

// Frame times add up with rounding error; a time counts as reached this close to it.
constexpr double kTimeEpsilon = 1e-5;

uint32_t gNextManagerId = 1;

glm::quat ToQuat(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 FromQuat(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

// Keeps a user callback's slot from being recycled while the callback runs.
class UserCall {
 public:
  explicit UserCall(int& depth) : depth_(depth) { ++depth_; }
  ~UserCall() { --depth_; }
  UserCall(const UserCall&) = delete;
  UserCall& operator=(const UserCall&) = delete;

 private:
  int& depth_;
};

}  // namespace

TweenManager::TweenManager(const TimeState& time) : time_(time), id_(gNextManagerId++) {}

TweenManager::~TweenManager() = default;

TweenManager* TweenManager::Current() {
  Engine* e = Engine::Current();
  return e != nullptr ? e->GetSystem<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Find(uint32_t id) {
  if (id == 0) return nullptr;
  TweenManager* m = Current();
  return m != nullptr && m->id_ == id ? m : nullptr;
}

TweenHandle TweenManager::Add(TweenState state) {
  uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  TweenState& s = slots_[index];
  uint32_t generation = s.generation;
  s = std::move(state);
  s.generation = generation;
  s.live = true;
  s.begun = false;
  s.appliedElapsed = -1.0;
  s.bornPass = advancing_ ? pass_ : 0;
  s.bornTime = time_.time;
  s.bornUnscaledTime = time_.unscaledTime;
  if (s.loops == 0) s.loops = 1;
  order_.push_back({index, generation});
  ++activeCount_;
  CountTokens(s, 1);
  return TweenHandle(id_, index, generation);
}

bool TweenManager::Alive(uint32_t index, uint32_t generation) const {
  return index < slots_.size() && slots_[index].live && slots_[index].generation == generation;
}

TweenState* TweenManager::Get(uint32_t index, uint32_t generation) {
  return Alive(index, generation) ? &slots_[index] : nullptr;
}

bool TweenManager::TargetUsable(const TweenState& s) const {
  if (s.hasTarget) {
    Object* target = s.target.Get();
    if (target == nullptr || target->IsDestroying()) return false;
  }
  if (s.host.TokenPtr()) {
    GameObject* host = s.host.Get();
    if (host == nullptr || host->IsDestroying() || !host->ActiveInHierarchy()) return false;
  }
  return true;
}

double TweenManager::Elapsed(const TweenState& s) const {
  double since = s.unscaled ? time_.unscaledTime - s.bornUnscaledTime : time_.time - s.bornTime;
  return since - s.delay;
}

void TweenManager::Begin(TweenState& s) {
  s.begun = true;
  Transform* t = s.transform;
  switch (s.kind) {
    case TweenKind::Callback:
      return;
    case TweenKind::WorldPosition:
      s.from = glm::vec4(t->Position(), 0.f);
      break;
    case TweenKind::LocalPosition:
      s.from = glm::vec4(t->LocalPosition(), 0.f);
      break;
    case TweenKind::LocalScale:
      s.from = glm::vec4(t->LocalScale(), 0.f);
      break;
    case TweenKind::LocalScaleAxis:
      s.from = glm::vec4(t->LocalScale()[s.axis], 0.f, 0.f, 0.f);
      break;
    case TweenKind::LocalRotation:
      if (s.rotateMode == RotateMode::Beyond360) {
        s.from = glm::vec4(t->LocalEulerAngles(), 0.f);
        break;
      }
      {
        glm::quat a = t->LocalRotation();
        glm::quat b = EulerToQuat(glm::vec3(s.endValue));
        s.from = FromQuat(a);
        s.to = FromQuat(s.relative ? a * b : b);
        return;
      }
    case TweenKind::Path: {
      s.path[0] = t->Position();
      float total = 0.f;
      s.pathDistance.resize(s.path.size());
      s.pathDistance[0] = 0.f;
      for (size_t i = 1; i < s.path.size(); ++i) {
        total += glm::distance(s.path[i - 1], s.path[i]);
        s.pathDistance[i] = total;
      }
      return;
    }
    case TweenKind::Custom:
      if (s.hasFixedFrom) {
        s.from = s.fixedFrom;
      } else if (s.getter) {
        UserCall call(userDepth_);
        s.from = s.getter();
      }
      break;
  }
  s.to = s.relative ? s.from + s.endValue : s.endValue;
}

void TweenManager::ApplyAt(TweenState& s, double elapsed, bool toLoopEnd) {
  int64_t loop = 0;
  double t = 1.0;
  if (s.duration > 0.f) {
    double cycles = std::max(elapsed, 0.0) / s.duration;
    loop = static_cast<int64_t>(std::floor(cycles));
    t = cycles - static_cast<double>(loop);
    if (s.loops > 0 && loop >= s.loops) {
      loop = s.loops - 1;
      t = 1.0;
    }
  } else if (s.loops > 0) {
    loop = s.loops - 1;
  }
  if (toLoopEnd) t = 1.0;
  bool backward = s.loopType == LoopType::Yoyo && loop % 2 == 1;
  double eased = ApplyEase(s.ease, static_cast<float>(backward ? 1.0 - t : t));
  double progress = eased + (s.loopType == LoopType::Incremental ? static_cast<double>(loop) : 0.0);
  glm::vec4 value = s.from + (s.to - s.from) * static_cast<float>(progress);
  Transform* tr = s.transform;
  switch (s.kind) {
    case TweenKind::Callback:
      break;
    case TweenKind::WorldPosition:
      tr->SetPosition(glm::vec3(value));
      break;
    case TweenKind::LocalPosition:
      tr->SetLocalPosition(glm::vec3(value));
      break;
    case TweenKind::LocalScale:
      tr->SetLocalScale(glm::vec3(value));
      break;
    case TweenKind::LocalScaleAxis: {
      glm::vec3 scale = tr->LocalScale();
      scale[s.axis] = value.x;
      tr->SetLocalScale(scale);
      break;
    }
    case TweenKind::LocalRotation:
      if (s.rotateMode == RotateMode::Beyond360) {
        // In double and wrapped, so that an endless spin keeps its precision.
        glm::vec3 euler;
        for (int i = 0; i < 3; ++i)
          euler[i] = static_cast<float>(
              Wrap360(static_cast<double>(s.from[i]) + (s.to[i] - s.from[i]) * progress));
        tr->SetLocalEulerAngles(euler);
      } else {
        glm::quat a = ToQuat(s.from);
        glm::quat d = glm::inverse(a) * ToQuat(s.to);
        if (d.w < 0.f) d = -d;  // the shorter way round
        float angle = glm::angle(d);
        glm::quat q = angle > 1e-6f
                          ? a * glm::angleAxis(angle * static_cast<float>(progress), glm::axis(d))
                          : a;
        tr->SetLocalRotation(q);
      }
      break;
    case TweenKind::Path: {
      if (s.path.size() < 2) break;
      const float total = s.pathDistance.back();
      float along = total * std::clamp(static_cast<float>(eased), 0.f, 1.f);
      auto it = std::upper_bound(s.pathDistance.begin(), s.pathDistance.end(), along);
      size_t i = std::clamp<size_t>(static_cast<size_t>(it - s.pathDistance.begin()), 1,
                                    s.path.size() - 1);
      float length = s.pathDistance[i] - s.pathDistance[i - 1];
      float f = length > 0.f ? (along - s.pathDistance[i - 1]) / length : 1.f;
      glm::vec3 p = glm::mix(s.path[i - 1], s.path[i], std::clamp(f, 0.f, 1.f));
      if (s.loopType == LoopType::Incremental)
        p += (s.path.back() - s.path.front()) * static_cast<float>(loop);
      tr->SetPosition(p);
      break;
    }
    case TweenKind::Custom:
      if (s.setter) {
        UserCall call(userDepth_);
        s.setter(value);
      }
      break;
  }
}

void TweenManager::Finish(uint32_t index, uint32_t generation) {
  TweenState& s = slots_[index];
  if (!TargetUsable(s)) {
    Free(s, index);
    return;
  }
  if (!s.begun) {
    Begin(s);
    if (!Alive(index, generation)) return;
  }
  double end = s.loops > 0 ? static_cast<double>(s.duration) * s.loops : Elapsed(s);
  ApplyAt(s, end, true);
  if (!Alive(index, generation)) return;
  std::function<void()> action = std::move(s.onComplete);
  s.onComplete = nullptr;
  Free(s, index);
  if (action) {
    UserCall call(userDepth_);
    action();
  }
}

void TweenManager::CountTokens(const TweenState& s, int by) {
  if (LifeToken* token = s.target.TokenPtr().get()) token->tweensAimed += by;
  if (LifeToken* token = s.host.TokenPtr().get()) token->tweensHosted += by;
}

void TweenManager::Free(TweenState& s, uint32_t index) {
  if (!s.live) return;
  CountTokens(s, -1);
  s.live = false;
  ++s.generation;
  --activeCount_;
  retired_.push_back(index);
}

void TweenManager::Recycle() {
  if (userDepth_ > 0) return;
  for (uint32_t index : retired_) {
    TweenState& s = slots_[index];
    s.target.Reset();
    s.host.Reset();
    s.transform = nullptr;
    s.getter = nullptr;
    s.setter = nullptr;
    s.onComplete = nullptr;
    s.path.clear();
    s.pathDistance.clear();
    freeSlots_.push_back(index);
  }
  retired_.clear();
}

void TweenManager::Kill(uint32_t index, uint32_t generation, bool complete) {
  if (!Alive(index, generation)) return;
  if (complete)
    Finish(index, generation);
  else
    Free(slots_[index], index);
  Recycle();
}

int TweenManager::KillTarget(const Object* target, bool complete) {
  if (target == nullptr || activeCount_ == 0) return 0;
  const LifeToken* token = target->Token().get();
  const bool isGameObject = dynamic_cast<const GameObject*>(target) != nullptr;
  int stopped = 0;
  // Tweens that completions start meanwhile are not this call's business.
  const size_t end = order_.size();
  for (size_t k = 0; k < end; ++k) {
    Order o = order_[k];
    if (!Alive(o.index, o.generation)) continue;
    TweenState& s = slots_[o.index];
    bool mine =
        s.target.TokenPtr().get() == token || (isGameObject && s.host.TokenPtr().get() == token);
    if (!mine) continue;
    ++stopped;
    if (complete)
      Finish(o.index, o.generation);
    else
      Free(s, o.index);
  }
  Recycle();
  return stopped;
}

bool TweenManager::HasTweens(const Object* target) const {
  if (target == nullptr) return false;
  const LifeToken* token = target->Token().get();
  for (const Order& o : order_)
    if (Alive(o.index, o.generation) && slots_[o.index].target.TokenPtr().get() == token)
      return true;
  return false;
}

void TweenManager::KillAll() {
  for (const Order& o : order_)
    if (Alive(o.index, o.generation)) Free(slots_[o.index], o.index);
  Recycle();
}

void TweenManager::OnComponentDeactivated(Component& component) {
  if (activeCount_ == 0) return;
  const LifeToken* token = component.Token().get();
  // A game object's deactivation reaches every component, its Transform first: that call
  // stops the tweens of the whole object; the others stop the tweens aimed at themselves.
  const LifeToken* hostToken = nullptr;
  if (component.GetGameObject() != nullptr && component.GetTransform() == &component)
    hostToken = component.GetGameObject()->Token().get();
  // Nothing aimed at it and nothing hosted by its object: no tween to stop. (Another engine's
  // tweens count on the same tokens: at worst a scan that finds nothing.)
  if (token->tweensAimed <= 0 && (hostToken == nullptr || hostToken->tweensHosted <= 0)) return;
  for (const Order& o : order_) {
    if (!Alive(o.index, o.generation)) continue;
    TweenState& s = slots_[o.index];
    if (s.target.TokenPtr().get() == token ||
        (hostToken != nullptr && s.host.TokenPtr().get() == hostToken))
      Free(s, o.index);
  }
  Recycle();
}

void TweenManager::AdvanceTweens() {
  if (order_.empty()) return;
  ++pass_;
  advancing_ = true;
  for (size_t k = 0; k < order_.size(); ++k) {
    Order o = order_[k];
    if (!Alive(o.index, o.generation)) continue;
    TweenState& s = slots_[o.index];
    if (s.bornPass == pass_) continue;
    if (!TargetUsable(s)) {
      Free(s, o.index);
      continue;
    }
    double elapsed = Elapsed(s);
    if (elapsed + kTimeEpsilon < 0.0) continue;  // still waiting out its delay
    if (!s.begun) {
      Begin(s);
      if (!Alive(o.index, o.generation)) continue;
    }
    double total = s.loops > 0 ? static_cast<double>(s.duration) * s.loops
                               : std::numeric_limits<double>::infinity();
    if (s.duration <= 0.f || elapsed + kTimeEpsilon >= total) {
      Finish(o.index, o.generation);
      continue;
    }
    if (elapsed == s.appliedElapsed) continue;  // its clock stands still
    s.appliedElapsed = elapsed;
    ApplyAt(s, elapsed, false);
  }
  advancing_ = false;
  std::erase_if(order_, [this](const Order& o) { return !Alive(o.index, o.generation); });
  Recycle();
}

}  // namespace engine
