/*
 * Checks JwtCodec's signing and checking against a fixed secret and a fixed clock, so each verdict
 * depends only on the token. Tokens come from the codec's own sign, or from signedByHand when the
 * exact spelling of a number matters. Tables pair a token with the outcome that check must give.
 * Where the rows share one codec, their order counts, because claims kept by an earlier row are
 * still there for a later one.
 */
#include "server/gateway/jwt.h"

#include "platform/foundation/base64.h"
#include "server/gateway/crypto.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using namespace std::chrono;

const std::string secret = "0123456789abcdef0123456789abcdef";
// Expiries are measured from this moment: 1'700'000'100 lies 100 seconds ahead, 1'699'999'999 one
// second behind.
const system_clock::time_point now = system_clock::time_point(seconds(1'700'000'000));

std::string base64Url(std::string_view bytes) {
  std::string text = base64::encode(bytes);
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  // JWT parts carry no '=' padding. Without any, find gives npos and substr keeps the whole text.
  return text.substr(0, text.find('='));
}

// Signs the claims exactly as written, numbers the encoder would refuse or round included.
std::string signedByHand(const std::string& claimsText) {
  std::string body = base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." + base64Url(claimsText);
  std::string hex = hmacSha256Hex(secret, body);
  std::string digest;
  // The signature part encodes the raw digest bytes, not their hex spelling, so each pair of hex
  // digits becomes one byte: "4a" gives 0x4a.
  for (size_t at = 0; at < hex.size(); at += 2)
    digest.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
  return body + "." + base64Url(digest);
}

TEST(Jwt, SignedTokenChecksWithItsClaims) {
  JwtCodec codec(secret);
  std::string token = codec.sign({{"sub", "u1"}, {"role", "authenticated"}, {"exp", 1'700'000'100}});
  TokenCheck check = codec.check(token, now);
  ASSERT_EQ(check.outcome, TokenCheck::Outcome::Valid) << check.problem;
  EXPECT_EQ(check.claims["sub"], "u1");
}

TEST(Jwt, RefusesExpiredForeignTamperedAndUnsignedTokens) {
  JwtCodec codec(secret);
  JwtCodec other("ffffffffffffffffffffffffffffffff");
  std::string good = codec.sign({{"sub", "u1"}, {"role", "authenticated"}, {"exp", 1'700'000'100}});
  std::string tampered = good;
  // Changes the second character of the claims part and leaves the signature as it was, so the two
  // no longer belong together.
  tampered[tampered.find('.') + 2] ^= 1;
  // {"alg":"none"}.{"sub":"u1","role":"authenticated","exp":1800000000}.
  std::string unsigned_ = "eyJhbGciOiJub25lIn0.eyJzdWIiOiJ1MSIsInJvbGUiOiJhdXRoZW50aWNhdGVkIiwiZXhwIjoxODAwMDAwMDAwfQ.";

  struct Case {
    std::string name;
    std::string token;
    TokenCheck::Outcome outcome;
  };
  // The expired token is correctly signed, which is why it gives Expired; a token whose signature
  // does not hold is Malformed whatever its "exp" says.
  std::vector<Case> cases{
      {"expired", codec.sign({{"sub", "u1"}, {"exp", 1'699'999'999}}), TokenCheck::Outcome::Expired},
      {"other secret", other.sign({{"sub", "u1"}, {"exp", 1'700'000'100}}), TokenCheck::Outcome::Malformed},
      {"tampered", tampered, TokenCheck::Outcome::Malformed},
      {"alg none", unsigned_, TokenCheck::Outcome::Malformed},
      {"no exp", codec.sign({{"sub", "u1"}}), TokenCheck::Outcome::Malformed},
      {"garbage", "not.a.token", TokenCheck::Outcome::Malformed},
  };
  for (const Case& item : cases) EXPECT_EQ(codec.check(item.token, now).outcome, item.outcome) << item.name;
}

TEST(Jwt, ExpMustBeAWholeNumberOfSecondsWithinRealDates) {
  JwtCodec codec(secret);
  struct Case {
    std::string exp;
    TokenCheck::Outcome outcome;
  };
  // Zero is a whole number in the past, so it is Expired, while -1 is Malformed. The upper bound
  // is tested on both sides: 253402300799 passes and one more is refused.
  for (const Case& item : std::vector<Case>{
           {"1700000100", TokenCheck::Outcome::Valid},
           {"253402300799", TokenCheck::Outcome::Valid},
           {"1699999999", TokenCheck::Outcome::Expired},
           {"0", TokenCheck::Outcome::Expired},
           {"1e300", TokenCheck::Outcome::Malformed},
           {"1700000100.5", TokenCheck::Outcome::Malformed},
           {"253402300800", TokenCheck::Outcome::Malformed},
           {"18446744073709551615", TokenCheck::Outcome::Malformed},
           {"-1", TokenCheck::Outcome::Malformed},
           {"-9223372036854775808", TokenCheck::Outcome::Malformed},
           {"\"1700000100\"", TokenCheck::Outcome::Malformed},
       }) {
    // The text is spliced in unquoted, so the last row, which brings its own quotes, makes "exp" a
    // JSON string.
    std::string token = signedByHand(R"({"sub":"u1","role":"authenticated","exp":)" + item.exp + "}");
    EXPECT_EQ(codec.check(token, now).outcome, item.outcome) << item.exp;
  }
}

// A token checked before is not checked again: what it says must come out the same, and its expiry still counts.
TEST(Jwt, ATokenCheckedAgainKeepsItsClaimsAndExpiresAllTheSame) {
  JwtCodec codec(secret);
  std::string token = codec.sign({{"sub", "u1"}, {"role", "authenticated"}, {"exp", 1'700'000'100}});
  std::string tampered = token;
  tampered[tampered.find('.') + 2] ^= 1;
  struct Case {
    std::string name;
    std::string token;
    system_clock::time_point at;
    TokenCheck::Outcome outcome;
  };
  // At now + 100 seconds the clock equals "exp" exactly, and "exp" must lie after it, so the token
  // is already expired.
  for (const Case& item : std::vector<Case>{
           {"first", token, now, TokenCheck::Outcome::Valid},
           {"again", token, now, TokenCheck::Outcome::Valid},
           {"tampered after the genuine one", tampered, now, TokenCheck::Outcome::Malformed},
           {"again once expired", token, now + seconds(100), TokenCheck::Outcome::Expired},
           {"tampered again", tampered, now, TokenCheck::Outcome::Malformed},
       }) {
    TokenCheck check = codec.check(item.token, item.at);
    EXPECT_EQ(check.outcome, item.outcome) << item.name;
    // An expired token still comes back with its claims; only a malformed one has none to compare.
    if (item.outcome != TokenCheck::Outcome::Malformed) {
      EXPECT_EQ(check.claims.value("sub", ""), "u1") << item.name;
    }
  }
}

TEST(Jwt, RefusesShortSecrets) { EXPECT_THROW(JwtCodec("short"), std::invalid_argument); }

}  // namespace
}  // namespace quorvel::server
