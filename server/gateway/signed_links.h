#pragma once
// Time-limited links to stored objects that work without any header: the link
// carries a token naming one object and an expiry, signed with the service's
// link secret (never the access-token secret, so neither kind passes for the other).
//
//   std::string link = links.linkTo("avatars", "<uid>/avatar.jpg", std::chrono::minutes(10));
//   // "/object/sign/avatars/<uid>/avatar.jpg?token=…", below /storage/v1

#include "server/gateway/jwt.h"

#include <chrono>
#include <string>

namespace quorvel::server {

// A link handed on as a finished address has its path encoded; the sign route answers
// the name as stored, because the vendor's clients encode the path they are given.
enum class LinkPath { Encoded, AsStored };

class SignedLinks {
public:
  explicit SignedLinks(std::string secret) : codec(std::move(secret)) {}

  std::string linkTo(const std::string& bucket, const std::string& name, std::chrono::seconds lifetime,
                     LinkPath form = LinkPath::Encoded) const;

  struct Check {
    bool valid = false;
    bool expired = false;
  };
  // Valid only for a token made for exactly this object that has not expired.
  Check check(const std::string& token, const std::string& bucket, const std::string& name) const;

private:
  JwtCodec codec;
};

}  // namespace quorvel::server
