#include "engine/content/ContentJson.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

using Json = nlohmann::json;

// Collects the parser's message for text that is not JSON.
class SyntaxErrorCatcher : public nlohmann::json_sax<Json> {
 public:
  std::string message;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
    message = e.what();
    // Drop the library's "[json.exception.parse_error.101] " prefix: authors need the rest.
    const size_t close = message.find("] ");
    if (message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      message = message.substr(close + 2);
    return false;
  }
};

template <class F>
Json Tidy(F value) {
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  if (value == std::trunc(value) && std::abs(value) < 1e15)
    return Json(static_cast<int64_t>(value));
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0.0;
  std::from_chars(buffer, result.ptr, shortest);
  return Json(shortest);
}

}  // namespace

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                    /*ignore_comments=*/true);
  if (!out.is_discarded()) return true;
  SyntaxErrorCatcher catcher;
  Json::sax_parse(text.begin(), text.end(), &catcher, nlohmann::detail::input_format_t::json,
                  /*strict=*/true, /*ignore_comments=*/true);
  error = "not valid JSON: " + catcher.message;
  out = Json();
  return false;
}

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

std::string Shorten(const Json& value) {
  constexpr size_t kMaxLength = 40;
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength - 3) + "...";
  return text;
}

std::string MismatchMessage(const std::string& expected, const Json& got,
                            const std::string& fallback) {
  return "expected " + expected + ", got " + Shorten(got) + "; using " + fallback;
}

std::string PointerToken(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string PointerAppend(const std::string& pointer, std::string_view key) {
  return pointer + "/" + PointerToken(key);
}

std::string PointerAppend(const std::string& pointer, size_t index) {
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
