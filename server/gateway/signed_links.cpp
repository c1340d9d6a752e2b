/*
 * Makes and verifies links whose token ties one object to an expiry. Both methods build the url
 * claim as bucket/name, so a change to that format must be made in both at once.
 */
#include "server/gateway/signed_links.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include <sstream>

namespace quorvel::server {

std::string SignedLinks::linkTo(const std::string& bucket, const std::string& name, std::chrono::seconds lifetime,
                                LinkPath form) const {
  auto now =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  std::string token = codec.sign({{"url", bucket + "/" + name}, {"iat", now}, {"exp", now + lifetime.count()}});
  std::string path = "/object/sign/" + bucket;
  if (form == LinkPath::AsStored) return path + "/" + name + "?token=" + token;
  // Splitting before encoding keeps the slashes as separators: "a b/c.jpg" becomes "/a%20b/c.jpg",
  // while the token still holds the name unencoded.
  std::istringstream segments(name);
  for (std::string segment; std::getline(segments, segment, '/');)
    path += "/" + boost::urls::encode(segment, boost::urls::unreserved_chars);
  return path + "?token=" + token;
}

SignedLinks::Check SignedLinks::check(const std::string& token, const std::string& bucket,
                                      const std::string& name) const {
  TokenCheck checked = codec.check(token, std::chrono::system_clock::now());
  // The object is compared before the outcome, so an expired token for another object counts as
  // plainly invalid, not as expired.
  if (!checked.claims.is_object() || checked.claims.value("url", "") != bucket + "/" + name) return {};
  if (checked.outcome == TokenCheck::Outcome::Expired) return {.valid = false, .expired = true};
  return {.valid = checked.outcome == TokenCheck::Outcome::Valid, .expired = false};
}

}  // namespace quorvel::server
