// Routine scheduler.
//
// Requirements: routines resume in the order they were started; a wait never elapses on
// the frame (or pass) in which it began; a routine whose host is destroyed or deactivated
// is dropped without resuming; stopping a routine from inside itself is safe.
// Algorithm: entries are heap-allocated so starting a routine while another resumes never
// moves a running entry. Each pass has a serial; an entry armed during the current pass
// waits for a later one. Finished or stopped entries are removed after the pass.

#include "engine/time/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
// Float frame times add up with rounding error; a wait counts as elapsed this close to it.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine, std::string name) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<Entry>();
  entry->id = nextId_++;
  entry->name = std::move(name);
  entry->hostKey = &host;
  entry->host = Ref<Component>(&host);
  entry->handle = h;
  Entry& e = *entry;
  entries_.push_back(std::move(entry));
  RoutineHandle handle{e.id};
  Resume(e);
  return handle;
}

void RoutineScheduler::Resume(Entry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.handle.done() || e.stopped) {
    Finish(e);
    return;
  }
  const WaitRequest& w = e.handle.promise().wait;
  e.kind = w.kind;
  e.armFrame = time_.frameCount;
  e.armPass = pass_;
  e.armTime = w.kind == WaitRequest::Kind::RealtimeSeconds ? time_.unscaledTime : time_.time;
}

void RoutineScheduler::Finish(Entry& e) {
  if (e.running) {  // stopped from inside itself: finish when it suspends
    e.stopped = true;
    return;
  }
  if (e.handle) e.handle.destroy();
  e.handle = nullptr;
  e.stopped = true;
}

bool RoutineScheduler::Due(const Entry& e) const {
  if (e.armPass == pass_) return false;
  const WaitRequest& w = e.handle.promise().wait;
  switch (w.kind) {
    case WaitRequest::Kind::NextFrame:
      return time_.frameCount > e.armFrame;
    case WaitRequest::Kind::ScaledSeconds:
      return time_.frameCount > e.armFrame && time_.time - e.armTime + kTimeEpsilon >= w.seconds;
    case WaitRequest::Kind::RealtimeSeconds:
      return time_.frameCount > e.armFrame &&
             time_.unscaledTime - e.armTime + kTimeEpsilon >= w.seconds;
    case WaitRequest::Kind::Until:
      return !w.until || w.until();
    case WaitRequest::Kind::EndOfFrame:
      return false;  // resumed by the end-of-frame pass
  }
  return false;
}

void RoutineScheduler::RunPass(bool endOfFrame) {
  ++pass_;
  size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = *entries_[i];
    if (e.stopped || !e.handle) continue;
    Component* host = e.host.Get();
    if (host == nullptr || !host->GetGameObject()->ActiveInHierarchy()) {
      Finish(e);
      continue;
    }
    bool due =
        endOfFrame ? (e.kind == WaitRequest::Kind::EndOfFrame && e.armPass != pass_) : Due(e);
    if (due) Resume(e);
  }
  std::erase_if(entries_,
                [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->running; });
}

void RoutineScheduler::ResumeDue() {
  RunPass(false);
}
void RoutineScheduler::ResumeEndOfFrame() {
  RunPass(true);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& e : entries_)
    if (e->id == handle.id && !e->stopped) Finish(*e);
}

void RoutineScheduler::Stop(const Component& host, const std::string& name) {
  for (auto& e : entries_)
    if (e->hostKey == &host && e->name == name && !e->stopped) Finish(*e);
}

void RoutineScheduler::StopAll(const Component& host) {
  for (auto& e : entries_)
    if (e->hostKey == &host && !e->stopped) Finish(*e);
}

size_t RoutineScheduler::Count() const {
  return static_cast<size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

}  // namespace engine
