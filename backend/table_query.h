#pragma once
// One call on a table in the service's REST grammar: pick the operation, add filters
// and transforms, then `execute` (reply ignored) or `fetch` (reply as JSON: an array of
// rows, or one object after `single`). A query is a value; running it copies it.
//
//   json::Json rows = co_await client.from("cafeteria_menu")
//                         .select("date,kind,position,name_pt,name_en")
//                         .gte("date", "2025-03-03")
//                         .order("date", SortOrder::ascending, NullsPlacement::last)
//                         .fetch();
//
// Refusals throw `RestError`; a reply that is not JSON throws `json::DecodingError`.

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/json.h"
#include "platform/runtime/awaitable.h"

namespace quorvel {

class BackendClient;

enum class SortOrder { ascending, descending };
enum class NullsPlacement { serverDefault, first, last };

class TableQuery {
public:
  TableQuery(BackendClient& client, std::string table);

  TableQuery& select(std::string columns);
  TableQuery& insert(nlohmann::ordered_json body);
  // Merges rows that collide on the primary key, or on `onConflict` ("user_id,meetup_id").
  TableQuery& upsert(nlohmann::ordered_json body, std::string onConflict = {});
  TableQuery& update(nlohmann::ordered_json body);
  TableQuery& remove();

  TableQuery& eq(const std::string& column, const std::string& value);
  TableQuery& in(const std::string& column, const std::vector<std::string>& values);
  TableQuery& gte(const std::string& column, const std::string& value);

  TableQuery& order(const std::string& column, SortOrder sortOrder = SortOrder::ascending,
                    NullsPlacement nulls = NullsPlacement::serverDefault);
  TableQuery& limit(int count);
  // The reply is one object; zero or several matching rows are an error.
  TableQuery& single();
  // Writes answer with the rows they wrote.
  TableQuery& returningRows();

  Awaitable<void> execute() const;
  Awaitable<nlohmann::ordered_json> fetch() const;

  // The method, path with query, body and headers this query sends (for tests and logs without secrets).
  std::string method() const;
  std::string pathAndQuery() const;
  std::vector<std::pair<std::string, std::string>> headers() const;
  std::optional<std::string> body() const;

private:
  BackendClient* client;
  std::string table;
  std::string verb = "GET";
  std::optional<nlohmann::ordered_json> payload;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::vector<std::string> preferences;
  bool singleObject = false;
};

}  // namespace quorvel
