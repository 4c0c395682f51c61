/*
 * Vets an endpoint URL by plain text checks: characters, scheme, fragment, user info, host, and
 * last the loopback rule, which needs the host already cut out. The first check to fail fills why
 * and ends the call; on success why is left untouched.
 */
#include "engine/net/HttpTransport.h"

#include <cctype>
#include <string_view>

namespace engine {
namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

/// Whether `host` (as written in the URL, brackets and all) names this machine.
bool IsLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.a.b.c, four decimal parts.
  if (!StartsWith(host, "127.")) return false;
  int parts = 0, digits = 0;
  for (char c : host) {
    if (c == '.') {
      if (digits == 0 || digits > 3) return false;
      ++parts;
      digits = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      ++digits;
    } else {
      return false;
    }
  }
  return parts == 3 && digits > 0 && digits <= 3;
}

}  // namespace

bool IsAcceptableEndpoint(const std::string& url, std::string& why) {
  for (char c : url) {
    // Where char is signed, the cast keeps bytes from 0x80 up from comparing as negative and being
    // taken for control characters.
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) {
      why = "it contains a space or a control character";
      return false;
    }
  }
  const bool https = StartsWith(url, "https://");
  const bool http = StartsWith(url, "http://");
  if (!https && !http) {
    why = "it must start with https:// (or http:// for this machine)";
    return false;
  }
  const std::string_view rest = std::string_view(url).substr(https ? 8 : 7);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  if (url.find('#') != std::string::npos) {
    why = "it has a fragment (#...)";
    return false;
  }
  if (authority.find('@') != std::string_view::npos) {
    why = "it has a user name or password; the collector must not need one in the URL";
    return false;
  }
  // Cuts off the port: localhost:8080 becomes localhost. A bracketed host has colons of its own,
  // so [::1]:8080 is cut after the bracket instead.
  std::string_view host = authority;
  if (StartsWith(host, "[")) {
    host =
        host.substr(0, host.find(']') == std::string_view::npos ? host.size() : host.find(']') + 1);
  } else {
    host = host.substr(0, host.find(':'));
  }
  if (host.empty()) {
    why = "it names no host";
    return false;
  }
  if (http && !IsLoopbackHost(host)) {
    why = "plain http:// is only for this machine (localhost, 127.0.0.1, [::1]); use https://";
    return false;
  }
  return true;
}

}  // namespace engine
