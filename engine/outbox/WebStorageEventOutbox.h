#pragma once
/// WebStorageEventOutbox: the web build's outbox, kept whole as one JSON text under its own
/// key of the browser's localStorage ("stackrunner.analytics"), beside the saves' key. Every
/// change writes the whole text with one setItem, which the browser does all or nothing, so a
/// page closed at any moment keeps every event kept before (the same discipline as the saves).
///
///   {"format":1,"installId":"…","nextSeq":8,
///    "events":[{"seq":6,"timeMs":1767312000123,"batch":6,"event":"{…}"}, …]}
///
/// A text that is not an outbox is logged and replaced by an empty one; one of a newer format
/// is left alone and nothing is kept. It holds at most kCapacity events, which fit well inside
/// an origin's storage beside the saves.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/outbox/MemoryEventOutbox.h"
#include "engine/prefs/WebStoragePrefsBackend.h"

namespace engine {

class WebStorageEventOutbox final : public MemoryEventOutbox {
 public:
  static constexpr const char* kDefaultKey = "stackrunner.analytics";
  static constexpr int kFormat = 1;
  /// At most this many events (some 300 bytes each: about 0.6 MB).
  static constexpr std::size_t kCapacity = 2000;

  /// Reads what `storage` holds under `key`.
  explicit WebStorageEventOutbox(std::unique_ptr<WebStoragePrefsBackend::Storage> storage,
                                 std::string key = kDefaultKey);

  std::size_t Capacity() const override { return kCapacity; }

 protected:
  bool Persist(const State& next) override;

 private:
  std::unique_ptr<WebStoragePrefsBackend::Storage> storage_;
  std::string key_;
  bool writable_ = true;
  bool failureLogged_ = false;
};

}  // namespace engine
