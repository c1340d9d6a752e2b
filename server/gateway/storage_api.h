#pragma once
// /storage/v1/object: upload, replace, authenticated download, removal, folder
// listing and signed links. Each operation first does its row operation on
// storage.objects as the caller, so the storage policies decide; the bytes are
// written to or removed from the data folder only when the row operation
// succeeded. A signed link is made only for an object the caller may read, and
// then works without any header until it expires.

#include "server/gateway/gatekeeper.h"
#include "server/gateway/http_message.h"
#include "server/gateway/pg_pool.h"
#include "server/gateway/signed_links.h"

#include <boost/asio/awaitable.hpp>

#include <filesystem>

namespace quorvel::server {

class StorageApi {
public:
  StorageApi(PgPool& pool, const Gatekeeper& gatekeeper, const SignedLinks& links, std::filesystem::path root)
      : pool(pool), gatekeeper(gatekeeper), links(links), root(std::move(root)) {}

  boost::asio::awaitable<HttpResponse> handle(const HttpRequest& request, const std::vector<std::string>& segments);

  // Removes the files of these objects (rows already gone).
  void removeFiles(const std::string& bucket, const std::vector<std::string>& names) const;

private:
  boost::asio::awaitable<HttpResponse> upload(const HttpRequest& request, const Identity& identity,
                                              const std::string& bucket, const std::string& name);
  boost::asio::awaitable<HttpResponse> download(const HttpRequest& request, const Identity& identity,
                                                const std::string& bucket, const std::string& name);
  boost::asio::awaitable<HttpResponse> remove(const HttpRequest& request, const Identity& identity,
                                              const std::string& bucket);
  boost::asio::awaitable<HttpResponse> list(const HttpRequest& request, const Identity& identity,
                                            const std::string& bucket);
  boost::asio::awaitable<HttpResponse> sign(const HttpRequest& request, const Identity& identity,
                                            const std::string& bucket, const std::string& name);
  boost::asio::awaitable<HttpResponse> serveSigned(const HttpRequest& request,
                                                   const std::vector<std::string>& segments);
  // The object's bytes; `row` holds its content type and cache control.
  HttpResponse objectReply(const HttpRequest& request, const std::string& bucket, const std::string& name,
                           const PgResult& row) const;
  std::filesystem::path fileOf(const std::string& bucket, const std::string& name) const;

  PgPool& pool;
  const Gatekeeper& gatekeeper;
  const SignedLinks& links;
  std::filesystem::path root;
};

}  // namespace quorvel::server
