#pragma once
/// GoldManager: the coin balance. Coins only grow; every credit starts from the stored
/// balance ("Gold"), because the win panel also adds its rewards to the store directly.

namespace stackrunner {

class GoldManager {
 public:
  GoldManager() = delete;

  /// Loads "Gold" (0 when absent) into the held balance and returns it.
  static int GetGold();
  /// Credits `num` coins: stored "Gold" + `num`, held and written back, then the store saved.
  static void AddGold(int num);
  /// The held balance as last loaded or credited, without touching the store.
  static int Gold() { return gold; }
  static void SetGold(int value) { gold = value; }

 private:
  static inline int gold = 0;
};

}  // namespace stackrunner
