/*
 * Signs claims into HS256 tokens and checks presented ones with libjwt. check() gets the claims
 * from verified(), which looks in the sharded store `kept` before decoding, and then judges the
 * expiry itself against the caller's `now`. Only the decoded claims are remembered, not the
 * verdict, so a token kept while it was valid is still refused once its time has passed. Tokens
 * that verified() refuses are not kept and are decoded again on each attempt.
 */
#include "server/gateway/jwt.h"

#include <jwt.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace quorvel::server {

namespace {

using JwtPointer = std::unique_ptr<jwt_t, decltype(&jwt_free)>;

// The signed tokens whose claims are kept: a campus's worth of clients at once.
constexpr size_t keptTokens = 50000;

// 9999-12-31T23:59:59Z.
constexpr std::int64_t latestExpiry = 253402300799;

// The strings libjwt returns are released with free(), not delete, so unique_ptr needs its own
// deleter.
struct FreeString {
  void operator()(char* text) const { std::free(text); }
};

}  // namespace

JwtCodec::JwtCodec(std::string secret) : secret(std::move(secret)) {
  if (this->secret.size() < 32) throw std::invalid_argument("The token secret must have at least 32 characters");
}

std::string JwtCodec::sign(const nlohmann::json& claims) const {
  jwt_t* raw = nullptr;
  if (jwt_new(&raw) != 0) throw std::runtime_error("Could not create a token");
  JwtPointer token(raw, &jwt_free);
  if (jwt_add_grants_json(token.get(), claims.dump().c_str()) != 0 ||
      jwt_set_alg(token.get(), JWT_ALG_HS256, reinterpret_cast<const unsigned char*>(secret.data()),
                  static_cast<int>(secret.size())) != 0)
    throw std::runtime_error("Could not fill a token");
  std::unique_ptr<char, FreeString> encoded(jwt_encode_str(token.get()));
  if (!encoded) throw std::runtime_error("Could not sign a token");
  return encoded.get();
}

std::optional<nlohmann::json> JwtCodec::verified(const std::string& token, std::string& problem) const {
  // Holding a shared pointer keeps the claims alive until they are copied out, even if the shard
  // is cleared after the lookup.
  std::shared_ptr<const nlohmann::json> known = kept.with(token, [&](const Kept& shard) {
    auto found = shard.find(token);
    return found == shard.end() ? nullptr : found->second;
  });
  if (known) return *known;
  jwt_t* raw = nullptr;
  if (jwt_decode(&raw, token.c_str(), reinterpret_cast<const unsigned char*>(secret.data()),
                 static_cast<int>(secret.size())) != 0 ||
      !raw) {
    problem = "invalid JWT: unable to parse or verify signature";
    return std::nullopt;
  }
  JwtPointer decoded(raw, &jwt_free);
  // A token can decode under the secret and still name another algorithm, such as HS512; only the
  // one sign() uses is accepted.
  if (jwt_get_alg(decoded.get()) != JWT_ALG_HS256) {
    problem = "invalid JWT: signing method is not HS256";
    return std::nullopt;
  }
  std::unique_ptr<char, FreeString> grants(jwt_get_grants_json(decoded.get(), nullptr));
  if (!grants) {
    problem = "invalid JWT: no claims";
    return std::nullopt;
  }
  // With exceptions off, text that does not parse becomes a discarded value, which check() later
  // turns away because it is not an object.
  auto claims = std::make_shared<const nlohmann::json>(nlohmann::json::parse(grants.get(), nullptr, false));
  kept.with(token, [&](Kept& shard) {
    // Past its share of the bound the shard's oldest tokens are as likely expired as any: all go at once.
    if (shard.size() >= keptTokens / kept.shards) shard.clear();
    shard.emplace(token, claims);
  });
  return *claims;
}

TokenCheck JwtCodec::check(std::string_view text, std::chrono::system_clock::time_point now) const {
  TokenCheck result;
  std::optional<nlohmann::json> claims = verified(std::string(text), result.problem);
  if (!claims) return result;
  result.claims = std::move(*claims);
  if (!result.claims.is_object() || !result.claims.contains("exp") || !result.claims["exp"].is_number()) {
    result.problem = "invalid JWT: missing exp claim";
    return result;
  }
  // A fraction, or a number outside any real date, would not convert to seconds.
  const nlohmann::json& exp = result.claims["exp"];
  // The parser stores non-negative integers as unsigned and negative ones as signed, so each kind
  // gets its own comparison. 1.7e9 is stored as a floating-point number and refused, although it
  // is whole.
  bool inRange = exp.is_number_unsigned() ? exp.get<std::uint64_t>() <= latestExpiry
                                          : exp.is_number_integer() && exp.get<std::int64_t>() >= 0 &&
                                                exp.get<std::int64_t>() <= latestExpiry;
  if (!inRange) {
    result.problem = "invalid JWT: exp is not a whole number of seconds between 1970 and 9999";
    return result;
  }
  auto expiry = exp.get<std::int64_t>();
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  // The expiry second itself already counts as expired: exp 1000 checked at 1000 reports 0 seconds
  // ago, at 1030 it reports 30. The claims stay in the result.
  if (expiry <= seconds) {
    result.outcome = TokenCheck::Outcome::Expired;
    result.problem = "token has expired " + std::to_string(seconds - expiry) + " seconds ago";
    return result;
  }
  result.outcome = TokenCheck::Outcome::Valid;
  return result;
}

}  // namespace quorvel::server
