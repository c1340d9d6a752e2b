#pragma once
// HS256 access tokens: signing the claims the service mints and checking the
// tokens requests bring.

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <string_view>

namespace quorvel::server {

struct TokenCheck {
  enum class Outcome { Valid, Malformed, Expired };
  Outcome outcome = Outcome::Malformed;
  nlohmann::json claims;
  std::string problem;  // why a token was refused, for the error reply
};

class JwtCodec {
public:
  explicit JwtCodec(std::string secret);

  std::string sign(const nlohmann::json& claims) const;
  // Valid only when the signature is HS256 with our secret and "exp" lies
  // after `now`.
  TokenCheck check(std::string_view token, std::chrono::system_clock::time_point now) const;

private:
  std::string secret;
};

}  // namespace quorvel::server
