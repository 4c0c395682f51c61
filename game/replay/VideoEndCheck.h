#pragma once
/// VideoEndCheck: compares how a playback's sponsor videos end with what the tape says the
/// recording's did (ReplayMark::VideoEnded, written after the frame a video ended in). A
/// video that ends in another frame, or the other way (closed early, watched to its end), or
/// not at all, is a difference, found before any state hash would show it.
///
/// Per frame fed from the tape: BeforeMarks with how the playback's video ended in the frame
/// just stepped, OnMark for each VideoEnded mark the next frame brings, then AfterMarks.

#include <cstdint>
#include <optional>
#include <string>

#include "game/services/SponsorVideo.h"

namespace stackrunner {

class VideoEndCheck {
 public:
  /// `frame`: the frame just stepped; `ended`: how the playback's video ended in it.
  void BeforeMarks(long frame, const std::optional<SponsorVideo::End>& ended);
  void OnMark(int32_t value);
  void AfterMarks();
  /// Empty unless they differed: the first difference ("frame 812: the sponsor video was
  /// closed early after 77 frames in the recording, and here it ...").
  const std::string& Difference() const { return difference_; }

 private:
  void Differ(const std::string& what);

  long frame_ = 0;
  std::optional<SponsorVideo::End> ended_;
  bool marked_ = false;
  std::string difference_;
};

}  // namespace stackrunner
