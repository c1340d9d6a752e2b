#pragma once
// A signed-in session as the authentication service hands it out, and as the keychain
// keeps it between launches (the same JSON, so a stored session reads like a reply).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct AuthUser {
  std::string id;  // as the service sends it
  std::optional<std::string> email;

  friend bool operator==(const AuthUser&, const AuthUser&) = default;
};

struct AuthSession {
  std::string accessToken;
  std::string refreshToken;
  // UNIX time after which the access token is refused.
  double expiresAt = 0;
  AuthUser user;

  friend bool operator==(const AuthSession&, const AuthSession&) = default;
};

// A session reply: "access_token", "refresh_token", "user" with a UUID "id" are required;
// "expires_in" counted from `nowUnixSeconds` is used when present, else "expires_at" (a
// stored session).
// Throws `json::DecodingError` for anything else.
AuthSession decodeAuthSession(std::string_view body, double nowUnixSeconds);
AuthUser decodeAuthUser(const nlohmann::ordered_json& user);
std::string encodeAuthSession(const AuthSession& session);

}  // namespace quorvel
