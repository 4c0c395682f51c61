#pragma once
/// The web backend: the whole store as one JSON text under one key of the browser's
/// localStorage ("stackrunner.prefs"), so a save is a single setItem and is all or nothing.
///
/// Design
/// - localStorage holds text only and is written one item at a time; writing every value
///   under one item is what makes a commit atomic (the browser keeps the old item when
///   setItem fails, e.g. over the origin's quota).
/// - The text is pure ASCII JSON, readable in the browser's developer tools:
///     {"format":1,"values":{"Gold":{"int":120},"Music":{"float":0.5},"Name":{"text":"Ann"}}}
///   A float that JSON cannot hold (NaN, infinities) is kept as its bits ({"floatBits":
///   "7fc00000"}) and a text that is not UTF-8 as base64 ({"textBase64": "..."}), so every
///   value reads back with the same bits.
/// - The storage itself is behind Storage: the page's window.localStorage on the web
///   (LocalStorage(), web build only), a map in tests.
/// - Unreadable stores, as on the desktop: a text that is not a store is copied aside under
///   "<key>.corrupt-<UTC time>" and logged, and the game starts from defaults; one entry of a
///   wrong shape reads as absent (logged) and the next commit drops it; a store written by a
///   newer version, or a storage that cannot be read (disabled by the browser), is left
///   untouched and every commit fails (logged once per failing streak).

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/PrefsBackend.h"

namespace engine {

class WebStoragePrefsBackend final : public PrefsBackend {
 public:
  /// A browser-style key -> text store.
  class Storage {
   public:
    virtual ~Storage() = default;
    /// Reads `key` into `text` (nullopt when absent). False when the storage cannot be read,
    /// with the reason in `error`.
    virtual bool Get(const std::string& key, std::optional<std::string>& text,
                     std::string& error) = 0;
    /// Writes `text` under `key`. False (the previous text kept) with the reason in `error`.
    virtual bool Set(const std::string& key, const std::string& text, std::string& error) = 0;
  };

  /// The localStorage key of the store.
  static constexpr const char* kDefaultKey = "stackrunner.prefs";
  /// The format written; a store with a larger one is left alone.
  static constexpr int kFormat = 1;
  /// Longest key accepted, in bytes.
  static constexpr std::size_t kMaxKeyBytes = 1024;
  /// Longest text value accepted, in bytes.
  static constexpr std::size_t kMaxTextBytes = std::size_t{1} << 20;
  /// Largest store accepted, in bytes of its JSON text (browsers give an origin about 5 MB).
  static constexpr std::size_t kMaxStoreBytes = std::size_t{3} << 20;

  /// Over `storage`, under `key`. Reads nothing until Load.
  explicit WebStoragePrefsBackend(std::unique_ptr<Storage> storage, std::string key = kDefaultKey);

  std::map<std::string, PrefValue> Load() override;
  bool Commit(const std::map<std::string, PrefValue>& values) override;
  /// Refuses keys that are not UTF-8 or over kMaxKeyBytes, texts over kMaxTextBytes, and a
  /// value that would take the store over kMaxStoreBytes.
  bool Accepts(const std::map<std::string, PrefValue>& held, const std::string& key,
               const PrefValue& value, std::string& reason) const override;

  /// False after a Load that found the storage unreadable or a newer store: commits fail.
  bool IsOpen() const { return open_; }
  const std::string& StorageKey() const { return key_; }

  /// The store's JSON text for `values`.
  static std::string Encode(const std::map<std::string, PrefValue>& values);
  /// Reads a store's text into `values`. False when the text is not a store at all
  /// (`error` says why). Entries that cannot be read are skipped and described in `skipped`.
  static bool Decode(const std::string& text, std::map<std::string, PrefValue>& values,
                     std::vector<std::string>& skipped, std::string& error);
  /// The format number a store's text says it has (0 when it says none).
  static int FormatOf(const std::string& text);

  /// The page's window.localStorage; only in the web build.
  static std::unique_ptr<Storage> LocalStorage();

 private:
  std::string Where() const;

  std::unique_ptr<Storage> storage_;
  std::string key_;
  bool open_ = true;
  bool commitFailureLogged_ = false;
};

}  // namespace engine
