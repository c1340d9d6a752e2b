#include "backend/table_query.h"

#include "backend/backend_client.h"

namespace quorvel {

namespace {

// Items of an `in.(...)` list are quoted when they hold a character of the list syntax.
std::string listItem(const std::string& value) {
  if (value.find_first_of(",()\"\\: ") == std::string::npos && !value.empty()) return value;
  std::string quoted = "\"";
  for (const char character : value) {
    if (character == '"' || character == '\\') quoted += '\\';
    quoted += character;
  }
  return quoted + "\"";
}

}  // namespace

TableQuery::TableQuery(BackendClient& client, std::string table) : client(&client), table(std::move(table)) {}

TableQuery& TableQuery::select(std::string columns) {
  // Spaces in a column list mean nothing to the service and must not reach the URL.
  std::erase(columns, ' ');
  parameters.emplace_back("select", std::move(columns));
  return *this;
}

TableQuery& TableQuery::insert(nlohmann::ordered_json body) {
  verb = "POST";
  payload = std::move(body);
  return *this;
}

TableQuery& TableQuery::upsert(nlohmann::ordered_json body, std::string onConflict) {
  insert(std::move(body));
  preferences.push_back("resolution=merge-duplicates");
  if (!onConflict.empty()) parameters.emplace_back("on_conflict", std::move(onConflict));
  return *this;
}

TableQuery& TableQuery::update(nlohmann::ordered_json body) {
  verb = "PATCH";
  payload = std::move(body);
  return *this;
}

TableQuery& TableQuery::remove() {
  verb = "DELETE";
  return *this;
}

TableQuery& TableQuery::eq(const std::string& column, const std::string& value) {
  parameters.emplace_back(column, "eq." + value);
  return *this;
}

TableQuery& TableQuery::in(const std::string& column, const std::vector<std::string>& values) {
  std::string list;
  for (const std::string& value : values) list += (list.empty() ? "" : ",") + listItem(value);
  parameters.emplace_back(column, "in.(" + list + ")");
  return *this;
}

TableQuery& TableQuery::gte(const std::string& column, const std::string& value) {
  parameters.emplace_back(column, "gte." + value);
  return *this;
}

TableQuery& TableQuery::order(const std::string& column, SortOrder sortOrder, NullsPlacement nulls) {
  std::string term = column + (sortOrder == SortOrder::ascending ? ".asc" : ".desc");
  if (nulls == NullsPlacement::first) term += ".nullsfirst";
  if (nulls == NullsPlacement::last) term += ".nullslast";
  // One `order` list, the first term deciding first: the service reads a single order parameter.
  for (auto& [name, value] : parameters) {
    if (name != "order") continue;
    value += "," + term;
    return *this;
  }
  parameters.emplace_back("order", std::move(term));
  return *this;
}

TableQuery& TableQuery::limit(int count) {
  parameters.emplace_back("limit", std::to_string(count));
  return *this;
}

TableQuery& TableQuery::single() {
  singleObject = true;
  return *this;
}

TableQuery& TableQuery::returningRows() {
  preferences.push_back("return=representation");
  return *this;
}

std::string TableQuery::method() const { return verb; }

std::string TableQuery::pathAndQuery() const {
  std::string path = "/rest/v1/" + percentEncoded(table);
  char separator = '?';
  for (const auto& [name, value] : parameters) {
    path += separator + percentEncoded(name) + "=" + percentEncoded(value);
    separator = '&';
  }
  return path;
}

std::vector<std::pair<std::string, std::string>> TableQuery::headers() const {
  std::vector<std::pair<std::string, std::string>> fields;
  if (payload) fields.emplace_back("Content-Type", "application/json");
  if (singleObject) fields.emplace_back("Accept", "application/vnd.pgrst.object+json");
  std::string prefer;
  for (const std::string& preference : preferences) prefer += (prefer.empty() ? "" : ",") + preference;
  if (!prefer.empty()) fields.emplace_back("Prefer", prefer);
  return fields;
}

std::optional<std::string> TableQuery::body() const {
  if (!payload) return std::nullopt;
  return payload->dump();
}

namespace {

// The query travels by value, so a builder that was a temporary may be gone by the time the call runs.
Awaitable<void> executeCopy(TableQuery query, BackendClient& client) { co_await client.sendRest(query); }

Awaitable<nlohmann::ordered_json> fetchCopy(TableQuery query, BackendClient& client) {
  const HttpResponse response = co_await client.sendRest(query);
  co_return parseReplyJson(response.body);
}

}  // namespace

Awaitable<void> TableQuery::execute() const { return executeCopy(*this, *client); }

Awaitable<nlohmann::ordered_json> TableQuery::fetch() const { return fetchCopy(*this, *client); }

}  // namespace quorvel
