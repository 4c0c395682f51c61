#pragma once
/// JSON text as the engine's readers meet it: parsing without exceptions (the web build may
/// have them off) with the parser's own message on failure, and values and keys quoted the
/// way error messages show them.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// How deeply arrays and objects may nest in any JSON the engine reads. Far beyond what any
/// content or save needs, and shallow enough that every walk over a parsed document (a
/// message's value, a template's children) stays well inside the stack.
inline constexpr int kMaxJsonDepth = 256;

/// Parses JSON text (comments allowed). On failure `error` is "not valid JSON: <why>" (for
/// text nested deeper than kMaxJsonDepth: "not valid JSON: nested deeper than 256 levels")
/// and false is returned. The parser itself never recurses, so any text is safe to give it.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);
/// Why `text` is not JSON, in the parser's words without its exception prefix (empty when it
/// is JSON).
std::string JsonSyntaxError(std::string_view text);

/// `value` as JSON text (`indent` as nlohmann's dump). Bytes that are not UTF-8 are written
/// as U+FFFD instead of throwing, so any text the game holds (a log line quoting a file with
/// a raw byte) can be written out. Every JSON the engine and its tools write goes through it.
template <class JsonType>
std::string DumpJson(const JsonType& value, int indent = -1) {
  return value.dump(indent, ' ', false, JsonType::error_handler_t::replace);
}

/// A value as it appears in a message, cut to about 40 characters.
std::string Shorten(const nlohmann::json& value);
/// `key` escaped as one JSON pointer token ("~" and "/" escaped).
std::string PointerToken(std::string_view key);

}  // namespace engine
