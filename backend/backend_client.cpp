/*
 * Sends table queries, database function calls and edge function calls over one connection. Each
 * call first awaits the access token, which may refresh the session, then builds its request and
 * awaits the reply. A status that is no success becomes an exception, so callers receive
 * successful replies only.
 */
#include "backend/backend_client.h"

#include "backend/error_replies.h"
#include "model/json_fields.h"

namespace quorvel {

BackendClient::BackendClient(BackendConfiguration configuration, HttpClient& http)
    : link(std::move(configuration), http) {}

Awaitable<std::string> BackendClient::accessToken() {
  const std::optional<AuthSession> session = co_await authentication.validSession();
  // An empty string stands for signed out.
  co_return session ? session->accessToken : std::string();
}

Awaitable<HttpResponse> BackendClient::sendRest(const TableQuery& query) {
  HttpRequest request = link.request(query.method(), query.pathAndQuery(), co_await accessToken());
  for (auto& [name, value] : query.headers()) request.headers.push_back({name, value});
  if (auto body = query.body()) request.body = std::move(*body);
  HttpResponse response = co_await link.send(std::move(request));
  if (!response.isSuccess()) throw decodeRestError(response.status, response.body);
  co_return response;
}

Awaitable<nlohmann::ordered_json> BackendClient::rpc(std::string function, nlohmann::ordered_json parameters) {
  HttpRequest request = link.request("POST", "/rest/v1/rpc/" + percentEncoded(function), co_await accessToken());
  request.headers.push_back({"Content-Type", "application/json"});
  // Null parameters are sent as an empty object, so the request still carries valid JSON.
  request.body = parameters.is_null() ? "{}" : parameters.dump();
  const HttpResponse response = co_await link.send(std::move(request));
  if (!response.isSuccess()) throw decodeRestError(response.status, response.body);
  co_return parseReplyJson(response.body);
}

Awaitable<HttpResponse> BackendClient::invoke(std::string function, std::optional<nlohmann::ordered_json> body) {
  HttpRequest request = link.request("POST", "/functions/v1/" + percentEncoded(function), co_await accessToken());
  // Without a body the request has no content type either.
  if (body) {
    request.headers.push_back({"Content-Type", "application/json"});
    request.body = body->dump();
  }
  HttpResponse response = co_await link.send(std::move(request));
  if (!response.isSuccess()) throw FunctionsHttpError(response.status, std::move(response.body));
  co_return response;
}

nlohmann::ordered_json parseReplyJson(std::string_view body) {
  // A function that returns nothing yields null here; the parser would reject blank text.
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) return nullptr;
  // With exceptions turned off, malformed text gives a discarded value, which becomes this
  // program's own error.
  nlohmann::ordered_json value = nlohmann::ordered_json::parse(body, nullptr, false);
  if (value.is_discarded()) throw json::DecodingError("the reply is not JSON");
  return value;
}

}  // namespace quorvel
