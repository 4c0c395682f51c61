/*
 * Wraps the JSON library so that bad text gives a message instead of an exception. ParseJsonText
 * parses once for the value; only if that fails does JsonSyntaxError go through the text again
 * with a handler that keeps nothing but the error. Both passes must accept the same syntax,
 * comments included, or a failure could come back without a reason. Shorten and PointerToken are
 * independent of the parsing and only format text.
 */
#include "engine/platform/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Collects the parser's message for text that is not JSON.
class SyntaxErrorCatcher : public nlohmann::json_sax<Json> {
 public:
  std::string message;

  // Returning true tells the parser to go on; the values themselves are dropped.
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
    // The prefix is cut only when the message starts with it, so another message containing "] "
    // stays whole.
    if (message.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      message = message.substr(close + 2);
    return false;
  }
};

}  // namespace

std::string JsonSyntaxError(std::string_view text) {
  SyntaxErrorCatcher catcher;
  Json::sax_parse(text.begin(), text.end(), &catcher, nlohmann::detail::input_format_t::json,
                  /*strict=*/true, /*ignore_comments=*/true);
  return catcher.message;
}

bool ParseJsonText(std::string_view text, Json& out, std::string& error) {
  // With exceptions off, a failed parse returns a discarded value, which is tested next.
  out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false,
                    /*ignore_comments=*/true);
  if (!out.is_discarded()) return true;
  error = "not valid JSON: " + JsonSyntaxError(text);
  // Leaves the caller with a plain null rather than a discarded value.
  out = Json();
  return false;
}

std::string Shorten(const Json& value) {
  constexpr size_t kMaxLength = 40;
  // An indent of -1 keeps the value on one line, and the replace handler substitutes invalid
  // UTF-8, on which dump would otherwise throw.
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  // 37 bytes of text and three dots make exactly 40.
  if (text.size() > kMaxLength) text = text.substr(0, kMaxLength - 3) + "...";
  return text;
}

std::string PointerToken(std::string_view key) {
  std::string out;
  // One pass over the input never escapes its own output again: "a/b~c" becomes "a~1b~0c".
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

}  // namespace engine
