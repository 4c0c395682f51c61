#pragma once
/// Numbers on a command line: the whole text must be the number, inside the range the option
/// allows, or the parse fails with a message naming the option, the range and what was given
/// (the caller prints it with its usage line and exits with code 2).

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace stackrunner::app {

/// A whole number in min..max filling all of `text`.
inline std::optional<long> ParseWholeArg(std::string_view option, const char* text, long min,
                                         long max, std::string& error) {
  const std::string_view view = text != nullptr ? std::string_view(text) : std::string_view();
  long value = 0;
  const auto [end, result] = std::from_chars(view.data(), view.data() + view.size(), value);
  if (text != nullptr && !view.empty() && result == std::errc() &&
      end == view.data() + view.size() && value >= min && value <= max)
    return value;
  error = std::string(option) + " needs a whole number in " + std::to_string(min) + ".." +
          std::to_string(max) +
          (text == nullptr ? ", got nothing" : ", got '" + std::string(view) + "'");
  return std::nullopt;
}

/// A finite number in min..max filling all of `text` ("inf", "nan" and "1e300" are refused).
inline std::optional<double> ParseRealArg(std::string_view option, const char* text, double min,
                                          double max, std::string& error) {
  if (text != nullptr && *text != '\0') {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (*end == '\0' && std::isfinite(value) && value >= min && value <= max) return value;
  }
  char range[64];
  std::snprintf(range, sizeof range, "%g..%g", min, max);
  error = std::string(option) + " needs a number in " + range +
          (text == nullptr ? ", got nothing" : ", got '" + std::string(text) + "'");
  return std::nullopt;
}

/// "WxH" with each side a whole number in 1..max.
inline bool ParseSizeArg(std::string_view option, const char* text, int max, int& width,
                         int& height, std::string& error) {
  const std::string view = text != nullptr ? text : "";
  const size_t x = view.find('x');
  std::string ignored;
  const auto w = x == std::string::npos
                     ? std::nullopt
                     : ParseWholeArg(option, view.substr(0, x).c_str(), 1, max, ignored);
  const auto h = x == std::string::npos
                     ? std::nullopt
                     : ParseWholeArg(option, view.substr(x + 1).c_str(), 1, max, ignored);
  if (w && h) {
    width = static_cast<int>(*w);
    height = static_cast<int>(*h);
    return true;
  }
  error = std::string(option) + " needs WxH, each side 1.." + std::to_string(max) +
          (text == nullptr ? ", got nothing" : ", got '" + view + "'");
  return false;
}

}  // namespace stackrunner::app
