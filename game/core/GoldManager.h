#pragma once
/// GoldManager: the coin balance. It lives in the store ("Gold") and nowhere else, so a coin
/// picked up and the win panel's rewards all add to the saved balance. Coins only grow.

namespace stackrunner {

class GoldManager {
 public:
  GoldManager() = delete;

  /// The stored balance ("Gold", 0 when absent).
  static int GetGold();
  /// Credits `num` coins: stored "Gold" + `num` (saturating at the key's range), written back
  /// and the store saved; returns the new balance.
  static int AddGold(int num);
};

}  // namespace stackrunner
