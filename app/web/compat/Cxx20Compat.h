// The C++20 library pieces the code uses that Debian's emscripten (libc++ 13) lacks, for
// the web build only: app/web/Web.cmake force-includes this header into every web source,
// so the code compiles unchanged.
// - std::bit_cast (libc++ 14), through the compiler's builtin.
// - Floating-point std::to_chars and std::from_chars: libc++ 13 has them for integers only
//   (a double there converts to the deleted bool overload).
//
// to_chars gives the shortest text that reads back as the same value (as C++17 asks),
// found by trying each precision of "%.*g"; from_chars reads with strtod/strtof, which
// follow the "C" locale, the only one emscripten has.
#pragma once

#ifdef __cplusplus

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From), "bit_cast needs types of one size");
  return __builtin_bit_cast(To, from);
}
#endif

namespace web_charconv {

template <class F>
F Read(const char* text, char** end);
template <>
inline float Read<float>(const char* text, char** end) {
  return std::strtof(text, end);
}
template <>
inline double Read<double>(const char* text, char** end) {
  return std::strtod(text, end);
}

template <class F>
to_chars_result Shortest(char* first, char* last, F value, int maxDigits) {
  char buffer[64];
  int n = 0;
  for (int digits = 1; digits <= maxDigits; ++digits) {
    n = std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
    if (std::isnan(value) || std::isinf(value) || Read<F>(buffer, nullptr) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  std::memcpy(first, buffer, static_cast<size_t>(n));
  return {first + n, errc()};
}

template <class F>
from_chars_result Parse(const char* first, const char* last, F& value) {
  // strtod needs a terminated text and takes things from_chars does not: blanks, '+'.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+')
    return {first, errc::invalid_argument};
  // Nor does it read hexadecimal: "0x1p3" is the number 0 followed by other text.
  const char* digits = *first == '-' ? first + 1 : first;
  if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = *first == '-' ? -F(0) : F(0);
    return {digits + 1, errc()};
  }
  const string text(first, last);
  char* end = nullptr;
  errno = 0;
  const F read = Read<F>(text.c_str(), &end);
  if (end == text.c_str()) return {first, errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE && std::isinf(read)) return {stop, errc::result_out_of_range};
  value = read;
  return {stop, errc()};
}

}  // namespace web_charconv

inline to_chars_result to_chars(char* first, char* last, float value) {
  return web_charconv::Shortest(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
  return web_charconv::Shortest(first, last, value, 17);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
  return web_charconv::Parse(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
  return web_charconv::Parse(first, last, value);
}

}  // namespace std

#endif  // __cplusplus
