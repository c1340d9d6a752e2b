#include "server/gateway/jwt.h"

#include <gtest/gtest.h>

namespace quorvel::server {
namespace {

using namespace std::chrono;

const std::string secret = "0123456789abcdef0123456789abcdef";
const system_clock::time_point now = system_clock::time_point(seconds(1'700'000'000));

TEST(Jwt, SignedTokenChecksWithItsClaims)
{
    JwtCodec codec(secret);
    std::string token = codec.sign({{"sub", "u1"}, {"role", "authenticated"}, {"exp", 1'700'000'100}});
    TokenCheck check = codec.check(token, now);
    ASSERT_EQ(check.outcome, TokenCheck::Outcome::Valid) << check.problem;
    EXPECT_EQ(check.claims["sub"], "u1");
}

TEST(Jwt, RefusesExpiredForeignTamperedAndUnsignedTokens)
{
    JwtCodec codec(secret);
    JwtCodec other("ffffffffffffffffffffffffffffffff");
    std::string good = codec.sign({{"sub", "u1"}, {"role", "authenticated"}, {"exp", 1'700'000'100}});
    std::string tampered = good;
    tampered[tampered.find('.') + 2] ^= 1;
    // {"alg":"none"}.{"sub":"u1","role":"authenticated","exp":1800000000}.
    std::string unsigned_ = "eyJhbGciOiJub25lIn0.eyJzdWIiOiJ1MSIsInJvbGUiOiJhdXRoZW50aWNhdGVkIiwiZXhwIjoxODAwMDAwMDAwfQ.";

    struct Case {
        std::string name;
        std::string token;
        TokenCheck::Outcome outcome;
    };
    std::vector<Case> cases{
        {"expired", codec.sign({{"sub", "u1"}, {"exp", 1'699'999'999}}), TokenCheck::Outcome::Expired},
        {"other secret", other.sign({{"sub", "u1"}, {"exp", 1'700'000'100}}), TokenCheck::Outcome::Malformed},
        {"tampered", tampered, TokenCheck::Outcome::Malformed},
        {"alg none", unsigned_, TokenCheck::Outcome::Malformed},
        {"no exp", codec.sign({{"sub", "u1"}}), TokenCheck::Outcome::Malformed},
        {"garbage", "not.a.token", TokenCheck::Outcome::Malformed},
    };
    for (const Case& item : cases)
        EXPECT_EQ(codec.check(item.token, now).outcome, item.outcome) << item.name;
}

TEST(Jwt, RefusesShortSecrets)
{
    EXPECT_THROW(JwtCodec("short"), std::invalid_argument);
}

} // namespace
} // namespace quorvel::server
