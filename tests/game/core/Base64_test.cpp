/*
 * Checks Base64 encoding and decoding against known pairs, by round trips, and with malformed text
 * that Decode must refuse by returning no value.
 */
#include "game/core/Base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stackrunner {
namespace {

std::vector<uint8_t> Bytes(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  struct Case {
    const char* bytes;
    const char* text;
  };
  // Lengths 0 to 6 cover each padding case: none, two signs or one. The last row gives the indexes
  // 62, 63, 62, 63, the only two symbols that are not letters or digits.
  const Case cases[] = {{"", ""},
                        {"f", "Zg=="},
                        {"fo", "Zm8="},
                        {"foo", "Zm9v"},
                        {"foob", "Zm9vYg=="},
                        {"fooba", "Zm9vYmE="},
                        {"foobar", "Zm9vYmFy"},
                        {"\xfb\xff\xbf", "+/+/"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Base64::Encode(Bytes(c.bytes)), c.text);
    auto decoded = Base64::Decode(c.text);
    ASSERT_TRUE(decoded.has_value()) << c.text;
    EXPECT_EQ(*decoded, Bytes(c.bytes)) << c.text;
  }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
  // These lengths leave remainders 2, 0 and 1 when divided by three. At 256 every byte value
  // occurs once.
  for (size_t length : {254u, 255u, 256u}) {
    std::vector<uint8_t> all(length);
    for (size_t i = 0; i < length; ++i) all[i] = static_cast<uint8_t>(255 - i);
    auto decoded = Base64::Decode(Base64::Encode(all));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, all);
  }
}

TEST(Base64, RejectsEverythingButStrictStandardText) {
  // "Zh==" and "Zm9=" have correct padding but set bits that the decoded bytes do not use; "f"
  // must be "Zg==".
  for (const char* text :
       {"Zg", "Zg=", "Zm9vY", "Z===", "====", "Zm=v", "=Zm9", "Zm9v====", "Zh==", "Zm9=", " Zm9v",
        "Zm9v\n", "Zm 9", "Zm9-", "Zm9_", "Zm9v!", "Zm\xc3\xa9v"}) {
    EXPECT_FALSE(Base64::Decode(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace stackrunner
