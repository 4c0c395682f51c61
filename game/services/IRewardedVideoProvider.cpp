/*
 * Keeps the list of subscribers and passes a provider's notifications on to them. The Emit methods
 * walk a copy of the list and check each id against the live list before calling its handler. The
 * order of notifications is left to the implementation, and AdsManager needs the reward before the
 * close.
 */
#include "game/services/IRewardedVideoProvider.h"

#include <algorithm>
#include <utility>

namespace stackrunner {

const char* ToString(RewardedVideoNotice notice) {
  switch (notice) {
    case RewardedVideoNotice::Opened:
      return "opened";
    case RewardedVideoNotice::Started:
      return "started";
    case RewardedVideoNotice::Ended:
      return "ended";
    case RewardedVideoNotice::Clicked:
      return "clicked";
    case RewardedVideoNotice::ShowFailed:
      return "show failed";
    case RewardedVideoNotice::AvailabilityChanged:
      return "availability changed";
  }
  return "?";
}

int IRewardedVideoProvider::Subscribe(RewardedVideoEvents events) {
  int id = nextId_++;
  // Shared, so a handler set stays alive through the snapshot even if it is unsubscribed while
  // running.
  subscribers_.push_back({id, std::make_shared<const RewardedVideoEvents>(std::move(events))});
  return id;
}

void IRewardedVideoProvider::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Subscriber& s) { return s.id == id; });
}

bool IRewardedVideoProvider::IsSubscribed(int id) const {
  return std::any_of(subscribers_.begin(), subscribers_.end(),
                     [id](const Subscriber& s) { return s.id == id; });
}

void IRewardedVideoProvider::EmitRewardEarned(int amount, const std::string& name) {
  // If A's handler unsubscribes B, B is still in the copy but is skipped; one added meanwhile
  // first hears the next notification.
  for (const Subscriber& s : Snapshot())
    if (IsSubscribed(s.id) && s.events->rewardEarned) s.events->rewardEarned(amount, name);
}

void IRewardedVideoProvider::EmitClosed() {
  for (const Subscriber& s : Snapshot())
    if (IsSubscribed(s.id) && s.events->closed) s.events->closed();
}

void IRewardedVideoProvider::EmitNotice(RewardedVideoNotice notice, const std::string& detail) {
  for (const Subscriber& s : Snapshot())
    if (IsSubscribed(s.id) && s.events->notice) s.events->notice(notice, detail);
}

}  // namespace stackrunner
