/*
 * Checks the validity rule, the parser and the QR image, ending with a round trip in which a drawn
 * link is read from its image and parsed again.
 */
#include "services/friends/friend_code.h"

#include <gtest/gtest.h>

#include "platform/qr/qr_code.h"

namespace quorvel {
namespace {

TEST(FriendCodeTest, ValidCodesAreTenCharactersOfTheAlphabet) {
  EXPECT_TRUE(isValidFriendCode("ABCDE23456"));
  EXPECT_TRUE(isValidFriendCode("ZZZZZZZZZZ"));
  // The first two texts miss the length by one on either side. The accented letter takes two bytes
  // in UTF-8, so its text has nine bytes and fails on length, while "ABCDE 3456" has ten and fails
  // on the space.
  for (const char* text : {"ABCDE2345", "ABCDE234567", "ABCDE2345O", "ABCDE23450", "ABCDE23451", "ABCDE2345I",
                           "ABCDE2345L", "abcde23456", "ABCDE 3456", "ABCDE\u00C923", ""})
    EXPECT_FALSE(isValidFriendCode(text)) << text;
}

TEST(FriendCodeTest, ParsesTypedTextScannedPayloadsAndLinksToTheSameCode) {
  struct Case {
    const char* text;
    std::optional<std::string> code;
  };
  // The link cases show that a query, a fragment and extra path components do not disturb the last
  // component, and that a missing host is refused like a wrong one.
  const Case cases[] = {
      {"abcde23456", "ABCDE23456"},
      {"  abcde23456 \n", "ABCDE23456"},
      {"ABCDE 23456", "ABCDE23456"},
      {"abcde-23456", "ABCDE23456"},
      {"A B-C\tDE-23456", "ABCDE23456"},
      {"quorvel://friend/ABCDE23456", "ABCDE23456"},
      {"QUORVEL://FRIEND/abcde23456", "ABCDE23456"},
      {"quorvel://friend/x/y/ABCDE23456", "ABCDE23456"},
      {"quorvel://friend/ABCDE23456?from=qr#top", "ABCDE23456"},
      {"quorvel://friend/abcde-23456", "ABCDE23456"},
      {"quorvel://friend/", std::nullopt},
      {"quorvel://friend", std::nullopt},
      {"quorvel://other/ABCDE23456", std::nullopt},
      {"quorvel:ABCDE23456", std::nullopt},
      {"quorvel:///ABCDE23456", std::nullopt},
      {"https://quorvel.app/friend/ABCDE23456", std::nullopt},
      {"ABCDE2345", std::nullopt},
      {"ABCDE234567", std::nullopt},
      {"ABCDE2345O", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& testCase : cases) EXPECT_EQ(parseFriendCode(testCase.text), testCase.code) << testCase.text;
}

TEST(FriendCodeTest, TheQRImageCarriesTheLinkOfTheCodeAsGiven) {
  const ImageRef image = friendCodeQRImage("ABCDE23456", 640);
  // Stops here on a null image, which the next lines dereference.
  ASSERT_TRUE(image);
  EXPECT_EQ(readQRCodes(*image), std::vector<std::string>{"quorvel://friend/ABCDE23456"});
  const int modules = qrModules("quorvel://friend/ABCDE23456")->side;
  // Integer division gives each module a whole number of pixels: with 29 modules, 640 / 29 is 22
  // and the width 638.
  EXPECT_EQ(image->width(), 640 / modules * modules);
  // The smallest standard QR code has 21 modules a side, so 20 pixels are too few and each module
  // gets one pixel.
  EXPECT_EQ(friendCodeQRImage("ABCDE23456", 20)->width(), modules);

  // A lower-case code is drawn unchanged, and the parser still reads it back.
  const std::vector<std::string> lower = readQRCodes(*friendCodeQRImage("abcde23456", 640));
  ASSERT_EQ(lower, std::vector<std::string>{"quorvel://friend/abcde23456"});
  EXPECT_EQ(parseFriendCode(lower[0]), "ABCDE23456");
}

}  // namespace
}  // namespace quorvel
