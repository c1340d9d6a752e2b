#pragma once
// The client of the hosted backend: authentication, tables and database functions in
// the REST grammar, object storage, edge functions and realtime channels. Every call
// goes out as the signed-in user (their access token, refreshed when due) or, signed
// out, with the publishable key alone. Runs on the main queue.
//
//   BackendClient client(BackendConfiguration::fromBuildSettings());
//   json::Json selection = co_await client.rpc("set_my_university", {{"p_slug", "uni"}});
//   HttpResponse reply = co_await client.invoke("cantina-fasttrack", std::nullopt);

#include <optional>
#include <string>
#include <string_view>

#include "backend/auth_client.h"
#include "backend/backend_connection.h"
#include "backend/backend_errors.h"
#include "backend/realtime_client.h"
#include "backend/storage_bucket.h"
#include "backend/table_query.h"
#include "platform/foundation/json.h"

namespace quorvel {

class BackendClient {
public:
  explicit BackendClient(BackendConfiguration configuration, HttpClient& http = HttpClient::shared());
  BackendClient(const BackendClient&) = delete;
  BackendClient& operator=(const BackendClient&) = delete;

  AuthClient& auth() { return authentication; }
  const AuthClient& auth() const { return authentication; }
  RealtimeClient& realtime() { return channels; }
  const BackendConnection& connection() const { return link; }

  TableQuery from(std::string table) { return TableQuery(*this, std::move(table)); }
  StorageBucket storage(std::string bucket) { return StorageBucket(*this, std::move(bucket)); }
  // Calls a database function with its `p_…` parameters; the reply as JSON (null when empty).
  Awaitable<nlohmann::ordered_json> rpc(std::string function, nlohmann::ordered_json parameters);
  // POSTs to an edge function; a status outside 2xx throws `FunctionsHttpError`.
  Awaitable<HttpResponse> invoke(std::string function, std::optional<nlohmann::ordered_json> body);

  // The signed-in user's access token, refreshed when due; empty when signed out.
  Awaitable<std::string> accessToken();
  Awaitable<HttpResponse> sendRest(const TableQuery& query);

private:
  BackendConnection link;
  AuthClient authentication{link};
  RealtimeClient channels{link, authentication};
};

// A reply body as JSON: null for an empty body, `json::DecodingError` for one that is not JSON.
nlohmann::ordered_json parseReplyJson(std::string_view body);

}  // namespace quorvel
