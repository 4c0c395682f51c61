#pragma once
/// Small JSON helpers shared by the content loaders: reading a file without exceptions (the
/// web build may have them off), quoting values in messages, JSON pointer tokens and tidy
/// numbers for dumps.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentProblem.h"
#include "engine/platform/JsonText.h"

namespace engine {

/// Reads and parses a file; `error` is "no such file" or "not valid JSON: ..." on failure.
bool ReadJsonFile(const std::string& path, nlohmann::json& out, std::string& error);

/// A project list file (tags, layers): the JSON array at `path`; nothing when the file is
/// absent, or when it is unreadable or not a list (reported to `sink` as `file`, naming
/// `items` as what the list holds and `fallback` as what is used instead).
std::optional<nlohmann::json> ReadListFile(const std::string& path, const std::string& file,
                                           const ProblemSink& sink, const std::string& items,
                                           const std::string& fallback);
/// "expected E, got G; using U" (G shortened).
std::string MismatchMessage(const std::string& expected, const nlohmann::json& got,
                            const std::string& fallback);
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
