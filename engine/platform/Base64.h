#pragma once
/// Base64 (RFC 4648, with padding): bytes carried inside text such as JSON.

#include <string>
#include <string_view>

namespace engine {

std::string Base64(std::string_view bytes);
/// False (and `bytes` unspecified) when `text` is not padded base64.
bool FromBase64(std::string_view text, std::string& bytes);

}  // namespace engine
