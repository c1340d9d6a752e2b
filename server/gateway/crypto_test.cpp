/*
 * Checks the random digits by their form and spread, the digests against published values, and the
 * comparison by a table of pairs.
 */
#include "server/gateway/crypto.h"

#include <gtest/gtest.h>

#include <set>

namespace quorvel::server {
namespace {

TEST(Crypto, RandomDigitsAreDecimalOfTheAskedLength) {
  std::set<std::string> seen;
  for (int round = 0; round < 50; ++round) {
    std::string code = randomDigits(6);
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
    seen.insert(code);
  }
  // Six digits give a million codes, so even one repeat among fifty is rare; the check allows
  // four.
  EXPECT_GT(seen.size(), 45u) << "fifty codes should almost never repeat";
}

TEST(Crypto, DigestsMatchKnownValues) {
  EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 4231 test case 2.
  EXPECT_EQ(hmacSha256Hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Crypto, ConstantTimeEqualsComparesWholeValues) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  };
  // The pairs differ in the last digit, in length and in the first digit, so a comparison that
  // skipped either end would fail.
  for (const Case& item : {Case{"123456", "123456", true}, Case{"123456", "123457", false},
                           Case{"123456", "12345", false}, Case{"", "", true}, Case{"023456", "123456", false}})
    EXPECT_EQ(constantTimeEquals(item.left, item.right), item.equal) << item.left << " vs " << item.right;
}

}  // namespace
}  // namespace quorvel::server
