#include "server/gateway/http_message.h"

namespace quorvel::server {

std::optional<std::string> HttpRequest::header(std::string_view lowerCaseName) const
{
    for (const auto& [name, value] : headers)
        if (name == lowerCaseName)
            return value;
    return std::nullopt;
}

std::optional<std::string> HttpRequest::queryValue(std::string_view name) const
{
    for (const auto& [key, value] : query)
        if (key == name)
            return value;
    return std::nullopt;
}

std::string HttpRequest::path() const
{
    std::string path;
    for (const std::string& segment : segments)
        path += "/" + segment;
    return path.empty() ? "/" : path;
}

HttpResponse HttpResponse::json(unsigned status, std::string body)
{
    return {status, {{"Content-Type", "application/json; charset=utf-8"}}, std::move(body)};
}

HttpResponse HttpResponse::empty(unsigned status)
{
    return {status, {}, {}};
}

} // namespace quorvel::server
