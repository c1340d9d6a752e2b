#include "backend/storage_bucket.h"

#include "backend/backend_client.h"
#include "backend/error_replies.h"
#include "platform/foundation/json.h"

namespace quorvel {

namespace {

// Each segment is encoded on its own; the slashes between them stay.
std::string encodedObjectPath(const std::string& bucket, const std::string& path) {
  std::string encoded = percentEncoded(bucket);
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    encoded += "/" + percentEncoded(std::string_view(path).substr(start, end - start));
    start = end + 1;
  }
  return encoded;
}

Awaitable<HttpResponse> sendStorage(BackendClient& client, std::string method, std::string path,
                                    std::vector<HttpHeader> headers, std::string body) {
  HttpRequest request =
      client.connection().request(std::move(method), "/storage/v1/object/" + path, co_await client.accessToken());
  for (HttpHeader& header : headers) request.headers.push_back(std::move(header));
  request.body = std::move(body);
  HttpResponse response = co_await client.connection().send(std::move(request));
  if (!response.isSuccess()) throw decodeStorageError(response.status, response.body);
  co_return response;
}

// Built outside the coroutines: g++ 12 destroys the temporaries of a co_await expression twice.
std::string removalBody(const std::vector<std::string>& paths) { return nlohmann::json{{"prefixes", paths}}.dump(); }
std::vector<HttpHeader> jsonContent() { return {{"Content-Type", "application/json"}}; }

std::vector<HttpHeader> uploadHeaders(const FileOptions& options) {
  std::vector<HttpHeader> headers = {{"Content-Type", options.contentType},
                                     {"Cache-Control", "max-age=" + options.cacheControl}};
  if (options.upsert) headers.push_back({"x-upsert", "true"});
  return headers;
}

}  // namespace

Awaitable<void> StorageBucket::upload(std::string path, std::string bytes, FileOptions options) const {
  co_await sendStorage(*client, "POST", encodedObjectPath(bucket, path), uploadHeaders(options), std::move(bytes));
}

Awaitable<std::string> StorageBucket::download(std::string path) const {
  HttpResponse response =
      co_await sendStorage(*client, "GET", "authenticated/" + encodedObjectPath(bucket, path), {}, {});
  co_return std::move(response.body);
}

Awaitable<void> StorageBucket::remove(std::vector<std::string> paths) const {
  co_await sendStorage(*client, "DELETE", percentEncoded(bucket), jsonContent(), removalBody(paths));
}

}  // namespace quorvel
