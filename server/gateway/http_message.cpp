/*
 * Searches a parsed request's headers, query and segments in stored order and builds responses;
 * lookups return copies, which do not depend on the request's lifetime.
 */
#include "server/gateway/http_message.h"

#include <algorithm>

namespace quorvel::server {

// The match is exact, so a name passed with capitals finds nothing; of duplicates, the first wins.
std::optional<std::string> HttpRequest::header(std::string_view lowerCaseName) const {
  for (const auto& [name, value] : headers)
    if (name == lowerCaseName) return value;
  return std::nullopt;
}

std::optional<std::string> HttpRequest::queryValue(std::string_view name) const {
  for (const auto& [key, value] : query)
    if (key == name) return value;
  return std::nullopt;
}

std::string HttpRequest::path() const {
  std::string path;
  for (const std::string& segment : segments) path += "/" + segment;
  return path.empty() ? "/" : path;
}

std::optional<std::vector<std::string>> HttpRequest::segmentsAfter(
    std::initializer_list<std::string_view> prefix) const {
  // The size test keeps std::equal within the segments. A path equal to the prefix gives an empty
  // vector, not nullopt.
  if (segments.size() < prefix.size() || !std::equal(prefix.begin(), prefix.end(), segments.begin()))
    return std::nullopt;
  return std::vector<std::string>(segments.begin() + static_cast<long>(prefix.size()), segments.end());
}

HttpResponse HttpResponse::json(unsigned status, std::string body) {
  return {status, {{"Content-Type", "application/json; charset=utf-8"}}, std::move(body)};
}

HttpResponse HttpResponse::empty(unsigned status) { return {status, {}, {}}; }

}  // namespace quorvel::server
