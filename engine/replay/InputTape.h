#pragma once
/// InputTape: everything that went into an engine frame by frame, in a compact byte stream:
/// the frame time, the input events fed before the frame (pointer, key, text), the axis
/// overrides in effect and the app's own marks (a video ended, the network went). Played
/// back into an engine of the same content and launch, it reproduces the frames exactly.
///
/// Record with a TapeWriter just before each `Engine::Step(dt)`; play back with a
/// TapeReader that feeds a frame's events and overrides into the InputSystem and returns the
/// dt to step with. Nothing derived is stored: the state comes from stepping.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class InputSystem;

/// Something the app did between frames that is not input; `kind` and `value` are the app's
/// (the game's replay layer names them).
struct TapeMark {
  uint8_t kind = 0;
  int32_t value = 0;
};

/// Writes frames into a byte stream. Cost per frame: a few comparisons and, for a quiet
/// frame (same dt, nothing fed, overrides unchanged), nothing but a counter.
class TapeWriter {
 public:
  /// Records the frame about to be stepped with `dt`: what `input` has queued and the axis
  /// overrides it holds, and the marks added since the last frame.
  void BeforeStep(const InputSystem& input, float dt);
  /// A mark that takes effect before the next recorded frame.
  void Mark(TapeMark mark) { marks_.push_back(mark); }

  /// Frames recorded so far.
  long Frames() const { return frames_; }
  /// The stream so far (a pending run of quiet frames is flushed into it).
  const std::vector<uint8_t>& Bytes();

 private:
  void FlushQuiet();

  std::vector<uint8_t> bytes_;
  std::vector<TapeMark> marks_;
  std::vector<std::string> names_;                // override names, in first-seen order
  std::vector<std::pair<int, float>> overrides_;  // name index, value: last recorded set
  float dt_ = -1.f;
  long frames_ = 0;
  long quiet_ = 0;
  float lastX_ = 0.f, lastY_ = 0.f;
};

/// Reads a stream written by TapeWriter, frame by frame.
class TapeReader {
 public:
  /// `bytes` must outlive the reader.
  explicit TapeReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  /// Feeds the next frame's events and overrides into `input` and hands its marks to
  /// `onMark` (before the events); returns the frame's dt, or nullopt at the end of the
  /// stream. A damaged stream ends it too, with Error() saying where.
  std::optional<float> FeedNext(InputSystem& input,
                                const std::function<void(const TapeMark&)>& onMark);

  /// Frames fed so far.
  long Frames() const { return frames_; }
  /// Empty unless the stream was damaged.
  const std::string& Error() const { return error_; }

 private:
  bool ReadFrame(InputSystem& input, const std::function<void(const TapeMark&)>& onMark);

  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
  std::vector<std::string> names_;
  std::vector<std::pair<int, float>> overrides_;
  float dt_ = 0.f;
  long frames_ = 0;
  long quiet_ = 0;
  float lastX_ = 0.f, lastY_ = 0.f;
  std::string error_;
};

}  // namespace engine
