#pragma once
// Who a request acts for: the database role and the token's claims, as the
// policies see them through request.jwt.claims.

#include <string>

#include "platform/foundation/json.h"

namespace quorvel::server {

struct Identity {
  std::string role = "anon";  // "anon" or "authenticated"
  nlohmann::json claims = {{"role", "anon"}};

  bool signedIn() const { return role == "authenticated"; }
  std::string userId() const { return claims.value("sub", ""); }

  static Identity anonymous() { return {}; }
};

}  // namespace quorvel::server
