/*
 * Checks the codec in both directions against known pairs, over the full byte range, and on
 * malformed text.
 */
#include "platform/foundation/base64.h"

#include <gtest/gtest.h>

namespace quorvel::base64 {
namespace {

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
  // The lengths run from 0 to 6 bytes, so each remainder modulo three occurs both with and without
  // a full group before it.
  const std::pair<std::string, std::string> vectors[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [bytes, text] : vectors) {
    EXPECT_EQ(encode(bytes), text);
    EXPECT_EQ(decode(text), bytes);
  }
}

TEST(Base64Test, RoundTripsEveryByteValue) {
  std::string bytes;
  // Values from 128 up catch sign extension where char is signed.
  for (int value = 0; value < 256; ++value) bytes += static_cast<char>(value);
  EXPECT_EQ(decode(encode(bytes)), bytes);
}

TEST(Base64Test, RefusesTextThatIsNotBase64) {
  // In turn: a length not divisible by four, a foreign character, three '=', a leading '=', and
  // padding before the last group.
  for (std::string_view bad : {"Zg=", "Zm9v!A==", "Z===", "=Zm9", "Zg==Zm8="})
    EXPECT_EQ(decode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace quorvel::base64
