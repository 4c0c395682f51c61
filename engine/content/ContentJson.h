#pragma once
/// Small JSON helpers shared by the content loaders: reading a file without exceptions (the
/// web build may have them off), quoting values in messages, JSON pointer tokens and tidy
/// numbers for dumps.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

/// Parses JSON text (comments allowed). On failure `error` says why and false is returned.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);
/// Reads and parses a file; `error` is "no such file" or "not valid JSON: ..." on failure.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

/// A value as it appears in a message, cut to about 40 characters.
std::string Shorten(const nlohmann::json& value);
/// "expected E, got G; using U" (G shortened).
std::string MismatchMessage(const std::string& expected, const nlohmann::json& got,
                            const std::string& fallback);
/// `key` escaped as one JSON pointer token ("~" and "/" escaped).
std::string PointerToken(std::string_view key);
/// `pointer` + "/" + the escaped `key`.
std::string PointerAppend(const std::string& pointer, std::string_view key);
std::string PointerAppend(const std::string& pointer, size_t index);

/// A number for a dump: whole values as integers, others in their shortest float spelling,
/// so 0.1f dumps as 0.1 and 90.f as 90.
nlohmann::json TidyNumber(float value);
nlohmann::json TidyNumber(double value);
/// The same, as text ("90", "0.5").
std::string FormatNumber(double value);

}  // namespace engine
