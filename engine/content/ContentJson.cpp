/*
 * Turns files into JSON and builds the messages, pointers and numbers that loaders and dumps
 * share. ReadListFile sits on ReadJsonFile and turns its error into a reported problem, with
 * MismatchMessage wording the wrong-shape case. Both TidyNumber overloads go through Tidy, and
 * FormatNumber prints its result.
 */
#include "engine/content/ContentJson.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Must stay a template: to_chars finds the shortest spelling for the type it is given. 0.1f spells
// "0.1", which is read back as the double 0.1, while a direct cast to double would dump as
// 0.10000000149011612.
template <class F>
Json Tidy(F value) {
  // Infinity and NaN have no JSON spelling; the library dumps them as null.
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  // The 1e15 limit keeps the cast well inside int64_t. 90.f becomes 90, and -0.0 becomes 0.
  if (value == std::trunc(value) && std::abs(value) < 1e15)
    return Json(static_cast<int64_t>(value));
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  std::from_chars(buffer, result.ptr, shortest);
  return Json(shortest);
}

}  // namespace

bool ReadJsonFile(const std::string& path, Json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "no such file";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseJsonText(text.str(), out, error);
}

std::optional<Json> ReadListFile(const std::string& path, const std::string& file,
                                 const ProblemSink& sink, const std::string& items,
                                 const std::string& fallback) {
  if (!std::filesystem::exists(path)) return std::nullopt;
  Json doc;
  std::string error;
  if (!ReadJsonFile(path, doc, error)) {
    ReportProblem(sink, file, "", error + "; using " + fallback);
    return std::nullopt;
  }
  if (!doc.is_array()) {
    ReportProblem(sink, file, "", MismatchMessage("a list of " + items, doc, fallback));
    return std::nullopt;
  }
  return doc;
}

std::string MismatchMessage(const std::string& expected, const Json& got,
                            const std::string& fallback) {
  return "expected " + expected + ", got " + Shorten(got) + "; using " + fallback;
}

std::string PointerAppend(const std::string& pointer, std::string_view key) {
  return pointer + "/" + PointerToken(key);
}

std::string PointerAppend(const std::string& pointer, size_t index) {
  // Digits contain neither "/" nor "~", so an index needs no escaping.
  return pointer + "/" + std::to_string(index);
}

Json TidyNumber(float value) {
  return Tidy(value);
}

Json TidyNumber(double value) {
  return Tidy(value);
}

std::string FormatNumber(double value) {
  return TidyNumber(value).dump();
}

}  // namespace engine
