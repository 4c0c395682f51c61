#pragma once
/// SkinOwnership: the owned-skins array "SkinOwn" as the win panel and the skin shop use it.
///
/// The stored array may be shorter than the skin list (an older save, a damaged value that
/// read as empty): the missing entries read as not owned and are never read from the store
/// beyond its end; the next write stores the whole list (kSkinCount entries, or more when the
/// stored array was longer). Entry i is 1 when skin i is owned.

#include <cstdint>
#include <vector>

namespace stackrunner {

class SkinOwnership {
 public:
  SkinOwnership() = delete;

  /// Number of skins the game has (entries of a full "SkinOwn").
  static constexpr int kSkinCount = 11;

  /// "SkinOwn" padded with 0 (not owned) to at least kSkinCount entries.
  static std::vector<int32_t> Read();
  /// Marks skin `skinNum` owned and writes the whole array back (ArrayPrefs saves the store).
  /// A negative number is ignored; one beyond the list grows it.
  static void Own(int skinNum);
  /// True when entry `skinNum` of `owned` is 1.
  static bool IsOwned(const std::vector<int32_t>& owned, int skinNum);
};

}  // namespace stackrunner
