#pragma once
/// Runs the routines of every component; see Routine.h for the rules.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace engine {

class Component;
struct TimeState;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(const TimeState& time) : time_(time) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& host, Routine routine, std::string name);
  void Stop(RoutineHandle handle);
  void Stop(const Component& host, const std::string& name);
  void StopAll(const Component& host);

  /// Phase 6: resumes every routine whose wait has elapsed.
  void ResumeDue();
  /// End of the frame: resumes the routines waiting for it.
  void ResumeEndOfFrame();
  size_t Count() const;

 private:
  struct Entry {
    uint64_t id = 0;
    std::string name;
    const Component* hostKey = nullptr;
    Ref<Component> host;
    Routine::Handle handle;
    WaitRequest::Kind kind = WaitRequest::Kind::NextFrame;
    int64_t armFrame = 0;
    uint64_t armPass = 0;
    double armTime = 0.0;  // scaled or real, by the wait's kind
    bool running = false;
    bool stopped = false;
  };
  void Resume(Entry& e);
  bool Due(const Entry& e) const;
  void Finish(Entry& e);
  void RunPass(bool endOfFrame);

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> entries_;
  uint64_t nextId_ = 1;
  uint64_t pass_ = 0;
};

}  // namespace engine
