#pragma once
/// GemManager: the gem count. Gems are saved under "Gem" after each pick-up; the count starts
/// from the stored value, loaded the first time the count is used (or by Load at start), so
/// gems collected on earlier launches are never lost.

namespace stackrunner {

class GemManager {
 public:
  GemManager() = delete;

  /// Reads "Gem" (0 when absent) into the count. Call at start; use also re-reads it.
  static void Load();
  /// Adds `num` gems, writes the count under "Gem" and saves the store.
  static void AddGem(int num);
  /// The gem count (loaded first if it was not yet).
  static int Gem();
  /// Sets the count without touching the store.
  static void SetGem(int value);

 private:
  static void EnsureLoaded();
  static inline int gem = 0;
  static inline bool loaded = false;
};

}  // namespace stackrunner
