/*
 * Preferences travel between a typed map and one JSON text held by a Storage object. Load fetches
 * the text, checks its format number before decoding it, and sets open_, the flag that Commit
 * consults before it writes anything. Commit encodes the whole map each time, so whatever is
 * absent from the map is gone from the store afterwards. Accepts estimates the encoded size and
 * checks the key's encoding without building the JSON; keys must pass it before they reach Commit,
 * because Encode relies on them being UTF-8.
 */
#include "engine/prefs/WebStoragePrefsBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/Base64.h"
#include "engine/platform/JsonText.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// True when `s` is well-formed UTF-8 (no overlong forms, no surrogates, at most U+10FFFF),
// which JSON text can carry as it is.
bool IsUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so that index must lie inside the string
    // before the loop reads it.
    if (i + extra >= s.size()) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto t = static_cast<unsigned char>(s[i + k]);
      if ((t & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (t & 0x3F);
    }
    // Indexed by the number of continuation bytes, this is the least code point that needs that
    // length. The bytes C0 80 decode to 0, below 0x80, so they are refused as overlong; C3 A9
    // decodes to 0xE9 and passes.
    constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kSmallest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

// An upper bound on the length of `s` as an ASCII JSON string with its quotes, without
// building it: every byte of a multi-byte sequence is counted as a whole \uXXXX escape.
std::size_t EscapedBound(const std::string& s) {
  std::size_t n = 2;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    n += c >= 0x80 || c < 0x20 ? 6 : (c == '"' || c == '\\') ? 2 : 1;
  }
  return n;
}

// An upper bound on one entry's share of the store's text.
std::size_t EntryBound(const std::string& key, const PrefValue& value) {
  constexpr std::size_t kEntryOverhead = 24;  // the ,"key":{"textBase64":} around the parts
  std::size_t n = EscapedBound(key) + kEntryOverhead;
  // Which encoding a text will get is not tested here, so the larger of the two sizes is counted.
  // Base64 takes 4 characters per started group of 3 bytes plus two quotes: 4 bytes give 6 / 3 * 4
  // + 2 = 10.
  if (const auto* text = std::get_if<std::string>(&value))
    n += std::max(EscapedBound(*text), (text->size() + 2) / 3 * 4 + 2);
  else
    n += 32;  // a number, or a float's bits
  return n;
}

// Copies the representation instead of converting the number, so a NaN keeps its payload and sign.
// The buffer holds 8 digits and the terminating zero; positive infinity gives "7f800000".
std::string FloatBits(float f) {
  uint32_t bits = 0;
  std::memcpy(&bits, &f, sizeof bits);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(bits));
  return hex;
}

// Inverse of FloatBits. It takes exactly 8 digits, refuses upper case, and leaves `f` unchanged on
// failure.
bool FloatFromBits(const std::string& hex, float& f) {
  if (hex.size() != 8) return false;
  uint32_t bits = 0;
  for (char c : hex) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else
      return false;
    bits = (bits << 4) | static_cast<uint32_t>(digit);
  }
  std::memcpy(&f, &bits, sizeof f);
  return true;
}

Json EncodeValue(const PrefValue& value) {
  if (const auto* i = std::get_if<int32_t>(&value)) return Json{{"int", *i}};
  if (const auto* f = std::get_if<float>(&value)) {
    // Widening a float to double is exact, so narrowing the parsed number in DecodeValue gives
    // back the same float. JSON has no form for NaN or infinity, hence the separate branch.
    if (std::isfinite(*f)) return Json{{"float", static_cast<double>(*f)}};
    return Json{{"floatBits", FloatBits(*f)}};
  }
  // Whatever is neither int32_t nor float must be a string here: std::get throws otherwise, so a
  // type added to PrefValue needs its own branch above, and one in DecodeValue.
  const auto& text = std::get<std::string>(value);
  if (IsUtf8(text)) return Json{{"text", text}};
  return Json{{"textBase64", Base64(text)}};
}

// One entry's value, or false with what was wrong.
bool DecodeValue(const Json& entry, PrefValue& value, std::string& what) {
  if (!entry.is_object() || entry.size() != 1) {
    what = "expected an object with one of int, float, floatBits, text, textBase64";
    return false;
  }
  // NOTE: not `auto& [type, v] = *entry.items().begin()`: that binds to a temporary that
  // dies at the end of the line.
  const Json::const_iterator first = entry.begin();
  const std::string& type = first.key();
  const Json& v = first.value();
  if (type == "int") {
    // Unsigned numbers are compared before any conversion to int64_t, since a value near the top
    // of uint64_t would wrap to a negative one and seem to fit. 3000000000 is refused, -5 takes
    // the signed branch, and 1.0 is refused because it is parsed as a floating-point number.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                      : v.is_number_integer()
                          ? v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX
                          : false;
    if (!fits) {
      what = "expected a 32-bit whole number under \"int\"";
      return false;
    }
    value = static_cast<int32_t>(v.get<int64_t>());
    return true;
  }
  if (type == "float") {
    // Whole numbers pass too, so {"float":1} reads as 1.0.
    if (!v.is_number()) {
      what = "expected a number under \"float\"";
      return false;
    }
    value = static_cast<float>(v.get<double>());
    return true;
  }
  if (type == "floatBits") {
    float f = 0;
    if (!v.is_string() || !FloatFromBits(v.get<std::string>(), f)) {
      what = "expected 8 lower-case hex digits under \"floatBits\"";
      return false;
    }
    value = f;
    return true;
  }
  if (type == "text") {
    if (!v.is_string()) {
      what = "expected a string under \"text\"";
      return false;
    }
    value = v.get<std::string>();
    return true;
  }
  if (type == "textBase64") {
    std::string bytes;
    if (!v.is_string() || !FromBase64(v.get<std::string>(), bytes)) {
      what = "expected base64 under \"textBase64\"";
      return false;
    }
    value = std::move(bytes);
    return true;
  }
  what = "unknown value type \"" + type + "\"";
  return false;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
#if defined(_WIN32)
  // The Windows function takes its arguments in the opposite order to gmtime_r.
  gmtime_s(&utc, &now);
#else
  gmtime_r(&now, &utc);
#endif
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
  return stamp;
}

}  // namespace

WebStoragePrefsBackend::WebStoragePrefsBackend(std::unique_ptr<Storage> storage, std::string key)
    : storage_(std::move(storage)), key_(std::move(key)) {
  assert(storage_ && "WebStoragePrefsBackend needs a storage (LocalStorage() on the web)");
}

std::string WebStoragePrefsBackend::Where() const {
  return "prefs: [localStorage " + key_ + "] ";
}

std::string WebStoragePrefsBackend::Encode(const std::map<std::string, PrefValue>& values) {
  // Starting from an explicit object makes an empty map encode as {}. A default Json would be
  // null, which Decode rejects as not a store.
  Json entries = Json::object();
  for (const auto& [key, value] : values) entries[key] = EncodeValue(value);
  const Json store = {{"format", kFormat}, {"values", std::move(entries)}};
  // ASCII only (non-ASCII as \u escapes), so the text passes unchanged through the
  // browser's UTF-16 strings. Keys are UTF-8 (Accepts refuses others), so this never throws.
  return store.dump(-1, ' ', true);
}

// Load calls this before Decode so that a newer store is recognised even if its other fields have
// changed shape. Text that does not parse gives 0, which passes the newer-format test and leaves
// Decode to report the error.
int WebStoragePrefsBackend::FormatOf(const std::string& text) {
  Json store;
  std::string error;
  if (!ParseJsonText(text, store, error)) return 0;
  if (store.is_object() && store.contains("format") && store["format"].is_number_integer())
    return store["format"].get<int>();
  return 0;
}

// Both outputs are cleared first, so a false return leaves them empty. The format must be a whole
// number but is not compared with kFormat; a caller that cares must check FormatOf first, as Load
// does.
bool WebStoragePrefsBackend::Decode(const std::string& text,
                                    std::map<std::string, PrefValue>& values,
                                    std::vector<std::string>& skipped, std::string& error) {
  values.clear();
  skipped.clear();
  Json store;
  if (!ParseJsonText(text, store, error)) return false;
  if (!store.is_object() || !store.contains("format") || !store["format"].is_number_integer() ||
      !store.contains("values") || !store["values"].is_object()) {
    error = "expected an object with \"format\" (a whole number) and \"values\" (an object)";
    return false;
  }
  for (const auto& [key, entry] : store["values"].items()) {
    PrefValue value;
    std::string what;
    if (DecodeValue(entry, value, what))
      values.emplace(key, std::move(value));
    else
      skipped.push_back("/values/" + key + ": " + what);
  }
  return true;
}

std::map<std::string, PrefValue> WebStoragePrefsBackend::Load() {
  std::optional<std::string> text;
  std::string error;
  // Reset on each call, so a Load that succeeds after a failed one lets commits through again.
  open_ = true;
  if (!storage_->Get(key_, text, error)) {
    open_ = false;
    Log::Error(Where() + "cannot open the store (" + error +
               "), using defaults; nothing will be saved this session");
    return {};
  }
  // open_ stays true, so the first Commit creates the item.
  if (!text) return {};  // a first visit

  std::map<std::string, PrefValue> values;
  std::vector<std::string> skipped;
  // This test must precede Decode: a newer layout could fail to decode and be treated as corrupt,
  // and the next Commit would then overwrite it. With kFormat at 1, a store of format 2 stops here
  // with open_ false.
  if (const int format = FormatOf(*text); format > kFormat) {
    open_ = false;
    Log::Error(Where() + "cannot open the store (written by a newer version, format " +
               std::to_string(format) + "), using defaults and leaving it untouched");
    return {};
  }
  if (!Decode(*text, values, skipped, error)) {
    // open_ stays true whether or not the copy succeeds. The unreadable text also remains under
    // key_ until the next successful Commit replaces it.
    const std::string aside = key_ + ".corrupt-" + UtcStamp();
    std::string setError;
    if (storage_->Set(aside, *text, setError))
      Log::Error(Where() + "unreadable store (" + error + "), moved to " + aside +
                 ", using defaults in a fresh store");
    else
      Log::Error(Where() + "unreadable store (" + error + "), could not keep a copy (" + setError +
                 "), using defaults in a fresh store");
    return {};
  }
  for (const std::string& what : skipped)
    Log::Error(Where() + "unreadable value at " + what + ", the key reads as absent");
  return values;
}

// When open_ is false, Set is not called at all, which is what keeps a newer store intact.
bool WebStoragePrefsBackend::Commit(const std::map<std::string, PrefValue>& values) {
  std::string error;
  if (!open_) {
    error = "the store could not be opened";
  } else if (storage_->Set(key_, Encode(values), error)) {
    commitFailureLogged_ = false;
    return true;
  }
  // Only the first failure of a streak is logged, and a success rearms the message: fail, fail,
  // succeed, fail logs the first and the last failure.
  if (!commitFailureLogged_)
    Log::Error(Where() + "commit failed (" + error + "), the previous values stay saved");
  commitFailureLogged_ = true;
  return false;
}

bool WebStoragePrefsBackend::Accepts(const std::map<std::string, PrefValue>& held,
                                     const std::string& key, const PrefValue& value,
                                     std::string& reason) const {
  if (key.size() > kMaxKeyBytes) {
    reason = "the key is longer than " + std::to_string(kMaxKeyBytes) + " bytes";
    return false;
  }
  // Keys have no base64 form as text values do, so one that is not UTF-8 cannot be stored.
  if (!IsUtf8(key)) {
    reason = "the key is not UTF-8 text";
    return false;
  }
  if (const auto* text = std::get_if<std::string>(&value); text && text->size() > kMaxTextBytes) {
    reason = "the text is longer than " + std::to_string(kMaxTextBytes) + " bytes";
    return false;
  }
  // The 64 covers the outer {"format":1,"values":{}}, which takes 24 characters. A lone "Gold"
  // holding an integer counts 64 + 6 + 24 + 32 = 126.
  std::size_t total = 64 + EntryBound(key, value);
  // The held value under the same key is left out because the new one replaces it; counting both
  // could refuse an overwrite that fits.
  for (const auto& [k, v] : held)
    if (k != key) total += EntryBound(k, v);
  // A text within kMaxTextBytes can still be refused here: 600000 bytes of 0x80 or above count 6
  // each, 3600000 in all, over the limit of 3145728.
  if (total > kMaxStoreBytes) {
    reason = "the store would pass " + std::to_string(kMaxStoreBytes) +
             " bytes, more than a browser keeps for a page";
    return false;
  }
  return true;
}

}  // namespace engine
