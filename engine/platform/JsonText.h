#pragma once
/// JSON text as the engine's readers meet it: parsing without exceptions (the web build may
/// have them off) with the parser's own message on failure, and values and keys quoted the
/// way error messages show them.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses JSON text (comments allowed). On failure `error` is "not valid JSON: <why>" and
/// false is returned.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);
/// Why `text` is not JSON, in the parser's words without its exception prefix (empty when it
/// is JSON).
std::string JsonSyntaxError(std::string_view text);

/// A value as it appears in a message, cut to about 40 characters.
std::string Shorten(const nlohmann::json& value);
/// `key` escaped as one JSON pointer token ("~" and "/" escaped).
std::string PointerToken(std::string_view key);

}  // namespace engine
