#pragma once
// Links to a user's photo in the "avatars" bucket that work without any
// header, for the device that shows a chat push: the link names one object
// and an expiry, signed with the service's link secret, and reveals nothing
// else. GET /storage/v1/object/sign/avatars/<name>?expires=<unix>&signature=<hex>

#include "server/gateway/http_message.h"
#include "server/gateway/pg_pool.h"

#include <boost/asio/awaitable.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace quorvel::server {

class AvatarLinks {
public:
  AvatarLinks(PgPool& pool, std::string secret, std::chrono::seconds lifetime, std::filesystem::path storageRoot)
      : pool(pool), secret(std::move(secret)), lifetime(lifetime), storageRoot(std::move(storageRoot)) {}

  // The path and query of a link to the object, valid for the lifetime from now.
  std::string linkTo(const std::string& objectName) const;
  // Serves a link; `segments` follow "/storage/v1/object/sign".
  boost::asio::awaitable<HttpResponse> handle(const HttpRequest& request, const std::vector<std::string>& segments);

private:
  std::string signature(const std::string& objectName, const std::string& expires) const;

  PgPool& pool;
  std::string secret;
  std::chrono::seconds lifetime;
  std::filesystem::path storageRoot;
};

}  // namespace quorvel::server
