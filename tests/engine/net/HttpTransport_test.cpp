#include "engine/net/HttpTransport.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(HttpTransport, EndpointsMustBeHttpsUnlessOnThisMachine) {
  struct Case {
    const char* url;
    bool accepted;
    const char* why;  // a fragment of the reason when refused
  };
  const Case cases[] = {
      {"https://collect.example.com/events", true, ""},
      {"https://collect.example.com:8443/v1/events?app=sr", true, ""},
      {"http://127.0.0.1:8787/events", true, ""},
      {"http://127.4.5.6/events", true, ""},
      {"http://localhost:8787/events", true, ""},
      {"http://[::1]:8787/events", true, ""},
      {"http://collect.example.com/events", false, "only for this machine"},
      {"http://192.168.1.20:8787/events", false, "only for this machine"},
      {"http://127.0.0.1.evil.example/events", false, "only for this machine"},
      {"http://localhost.evil.example/", false, "only for this machine"},
      {"ftp://collect.example.com/", false, "must start with https://"},
      {"collect.example.com/events", false, "must start with https://"},
      {"https://user:secret@collect.example.com/", false, "user name or password"},
      {"http://evil.example@127.0.0.1/", false, "user name or password"},
      {"https:///events", false, "no host"},
      {"https://collect.example.com/ev ents", false, "space or a control character"},
      {"https://collect.example.com/events#x", false, "fragment"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(IsAcceptableEndpoint(c.url, why), c.accepted) << c.url;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.url << ": " << why;
  }
}

}  // namespace
}  // namespace engine
