/*
 * Judges one frame at a time: BeforeMarks stores how the playback's video ended and clears the
 * mark flag, OnMark compares each recorded end with it, and AfterMarks catches an end that no mark
 * answered.
 */
#include "game/replay/VideoEndCheck.h"

#include "game/replay/SessionRecorder.h"

namespace stackrunner {
namespace {

std::string Describe(const SponsorVideo::End& end) {
  return std::string(end.closedEarly ? "closed early" : "watched to its end") + " after " +
         std::to_string(end.frames) + " frames";
}

}  // namespace

void VideoEndCheck::BeforeMarks(long frame, const std::optional<SponsorVideo::End>& ended) {
  frame_ = frame;
  ended_ = ended;
  marked_ = false;
}

void VideoEndCheck::OnMark(int32_t value) {
  marked_ = true;
  const SponsorVideo::End recorded = VideoEndFromMark(value);
  // An empty optional is unequal to any value, so a video still running here also counts as a
  // difference.
  if (ended_ != recorded)
    Differ("the sponsor video was " + Describe(recorded) + " in the recording, and here " +
           (ended_ ? "it was " + Describe(*ended_) : std::string("it did not end")));
}

void VideoEndCheck::AfterMarks() {
  if (ended_ && !marked_)
    Differ("the sponsor video was " + Describe(*ended_) +
           " here, and in the recording it did not end then");
}

void VideoEndCheck::Differ(const std::string& what) {
  if (difference_.empty()) difference_ = "frame " + std::to_string(frame_) + ": " + what;
}

}  // namespace stackrunner
