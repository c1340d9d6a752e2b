#pragma once
// HS256 access tokens: signing the claims the service mints and checking the
// tokens requests bring.

#include "platform/foundation/json.h"
#include "server/gateway/sharded.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel::server {

struct TokenCheck {
  enum class Outcome { Valid, Malformed, Expired };
  Outcome outcome = Outcome::Malformed;
  nlohmann::json claims;
  std::string problem;  // why a token was refused, for the error reply
};

// Checking a signature is most of a request's own work, and a client sends the
// same token with every request for as long as it lasts: the claims of tokens
// whose signature held are kept (up to a bound), keyed by the whole token, so
// only a token not seen before is checked again. The expiry is checked every time.
// Safe to use from several threads: the kept claims are split in shards by token,
// each under a lock of its own, and copied outside it.
class JwtCodec {
public:
  explicit JwtCodec(std::string secret);

  std::string sign(const nlohmann::json& claims) const;
  // Valid only when the signature is HS256 with our secret and "exp" lies
  // after `now`.
  TokenCheck check(std::string_view token, std::chrono::system_clock::time_point now) const;

private:
  // The claims of a token signed with HS256 and our secret; none, with the problem, else.
  std::optional<nlohmann::json> verified(const std::string& token, std::string& problem) const;

  std::string secret;
  using Kept = std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>>;
  mutable Sharded<Kept> kept;
};

}  // namespace quorvel::server
