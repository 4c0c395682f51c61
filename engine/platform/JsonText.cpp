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
  // Values deeper than the limit are dropped as they are met (the callback sees each one's
  // depth), so a hostile file costs no more memory than a shallow one of its size.
  bool tooDeep = false;
  const Json::parser_callback_t depthGuard = [&tooDeep](int depth, Json::parse_event_t, Json&) {
    if (depth <= kMaxJsonDepth) return true;
    tooDeep = true;
    return false;
  };
  out = Json::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/false,
                    /*ignore_comments=*/true);
  if (!out.is_discarded() && !tooDeep) return true;
  error = "not valid JSON: " +
          (out.is_discarded() ? JsonSyntaxError(text)
                              : "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  out = Json();
  return false;
}

std::string Shorten(const Json& value) {
  constexpr size_t kMaxLength = 40;
  std::string text = DumpJson(value);
  if (text.size() > kMaxLength) {
    // Cut where a character starts, never inside one: a cut UTF-8 sequence is not text.
    size_t cut = kMaxLength - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text = text.substr(0, cut) + "...";
  }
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
