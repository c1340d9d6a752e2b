/*
 * Answers table and function requests with SQL statements whose one result row holds the JSON body
 * in column 0 and the number of rows in column 1. The entry point admits the caller, routes by
 * path segments and turns the errors that the two handlers throw into replies. Each handler looks
 * the name up in the catalogue, parses the query and runs its statement in a transaction under the
 * caller's identity. Reads are wrapped so that an oversized body comes back as null, with its
 * length in a third column.
 */
#include "server/gateway/rest_api.h"

#include "server/gateway/client_json.h"
#include "server/gateway/pg_error.h"
#include "server/gateway/rest_error.h"
#include "server/gateway/rest_sql.h"
#include "server/gateway/transaction.h"

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

constexpr std::string_view singleObject = "application/vnd.pgrst.object+json";

struct Preferences {
  bool representation = false;
  // Every count the service offers is exact here: the tables are small enough to count.
  bool count = false;
  Conflict conflict = Conflict::Fail;
  std::vector<std::string> applied;
};

// Splits the header at commas. Unknown items are ignored and so are missing from applied; of two
// resolution items the later one wins.
Preferences preferencesOf(const HttpRequest& request) {
  Preferences preferences;
  std::string header = request.header("prefer").value_or("");
  size_t start = 0;
  // The bound includes the end of the string, so an empty header or a trailing comma gives one
  // empty item, which is dropped below.
  while (start <= header.size()) {
    size_t comma = header.find(',', start);
    std::string item = header.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
    if (item == "return=representation") preferences.representation = true;
    else if (item == "resolution=merge-duplicates") preferences.conflict = Conflict::Merge;
    else if (item == "resolution=ignore-duplicates") preferences.conflict = Conflict::Ignore;
    else if (item == "count=exact" || item == "count=planned" || item == "count=estimated") {
      preferences.count = true;
      // Reported as what is really done, since planned and estimated counts are exact too.
      item = "count=exact";
    } else item.clear();
    if (!item.empty()) preferences.applied.push_back(item);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return preferences;
}

// A substring match, so the type is also found in a longer Accept list or with parameters after
// it.
bool wantsSingle(const HttpRequest& request) {
  return request.header("accept").value_or("").find(singleObject) != std::string::npos;
}

RestError notSingle(long count) {
  return RestError(406, "PGRST116", "Cannot coerce the result to a single JSON object",
                   "The result contains " + std::to_string(count) + " rows");
}

// An empty body counts as an object without keys, so a function without arguments can be called
// with no body. Both handlers parse before they open a transaction, so invalid JSON costs none.
nlohmann::json parseBody(const HttpRequest& request) {
  if (request.body.empty()) return nlohmann::json::object();
  auto body = parseClientJson(request.body);
  if (body.is_discarded()) throw RestError(400, "PGRST102", "Empty or invalid json");
  return body;
}

HttpResponse admissionRefusal(const Admission& admission) {
  switch (admission.refusal) {
    case Admission::Refusal::NoApiKey:
      return HttpResponse::json(401, nlohmann::json{{"message", admission.problem},
                                                    {"hint", "No `apikey` request header or url param was found."}});
    case Admission::Refusal::ExpiredToken:
      return RestError(401, "PGRST303", "JWT expired", admission.problem).response();
    default: return RestError(401, "PGRST301", admission.problem).response();
  }
}

// The statement's reply text only when it is within the limit; its length either way.
PgStatement withinLimit(PgStatement statement, size_t limit) {
  // The statement must return the body and the row count, in that order, for the alias to fit.
  // Only its text changes; its parameters stay. With a limit of 1000, a body of 1200 bytes gives
  // (null, rows, 1200), while one of exactly 1000 passes whole.
  statement.sql = "select case when octet_length(_reply.body) <= " + std::to_string(limit) +
                  " then _reply.body end, _reply.rows, octet_length(_reply.body) from (" + statement.sql +
                  ") _reply(body, rows)";
  return statement;
}

// A null body with a length was held back for its size. When both are null the statement's own
// result was null, which is a valid reply and passes.
void requireWithinLimit(const PgResult& result, size_t limit) {
  if (result.isNull(0, 0) && !result.isNull(0, 2))
    throw RestError(500, "54000", "The reply is larger than " + std::to_string(limit) + " bytes", std::nullopt,
                    "Ask for less: a narrower filter, a limit and an offset");
}

void addPreferenceApplied(HttpResponse& response, const std::vector<std::string>& applied) {
  if (applied.empty()) return;
  std::string joined;
  for (const std::string& item : applied) joined += (joined.empty() ? "" : ",") + item;
  response.headers.emplace_back("Preference-Applied", joined);
}

// "first-last/total" of the rows sent, the total "*" when it was not asked for.
std::string contentRange(long first, long count, std::optional<long> total) {
  const std::string of = "/" + (total ? std::to_string(*total) : std::string("*"));
  return count ? std::to_string(first) + "-" + std::to_string(first + count - 1) + of : "*" + of;
}

// Needs a body that is not null. For single the caller must have checked that the count is 1,
// because element 0 of the array becomes the whole body.
HttpResponse rowsReply(unsigned status, const PgResult& result, bool single, std::vector<std::string> applied,
                       long first = 0, std::optional<long> total = std::nullopt) {
  std::string body(result.text(0, 0));
  long count = std::stol(std::string(result.text(0, 1)));
  if (single) body = nlohmann::json::parse(body).at(0).dump();
  HttpResponse response = HttpResponse::json(status, std::move(body));
  response.headers.emplace_back("Content-Range", contentRange(first, count, total));
  addPreferenceApplied(response, applied);
  return response;
}

}  // namespace

asio::awaitable<HttpResponse> RestApi::handle(const HttpRequest& request, std::vector<std::string> segments) {
  Admission admission = co_await gatekeeper.admit(request);
  if (!admission.identity) co_return admissionRefusal(admission);
  const Identity& identity = *admission.identity;
  try {
    // Awaited inside the try, so what the handlers throw arrives at the catches below and not in
    // the caller. A lone segment is a table name, even if it is "rpc".
    if (segments.size() == 2 && segments[0] == "rpc") co_return co_await rpc(request, identity, segments[1]);
    if (segments.size() == 1) co_return co_await table(request, identity, segments[0]);
    co_return RestError(404, "PGRST125", "Invalid path specified in request URL").response();
  } catch (const RestError& error) {
    co_return error.response();
  } catch (const PgError& error) {
    // A permission error is 401 for an anonymous caller and 403 for a signed-in one.
    co_return databaseErrorResponse(error, identity.signedIn());
  }
}

asio::awaitable<HttpResponse> RestApi::table(const HttpRequest& request, const Identity& identity,
                                             const std::string& name) {
  const TableInfo* table = catalogue.table(name);
  if (!table) throw RestError(404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache");
  TableQuery query = parseTableQuery(request.query);
  RestSql sql(catalogue);
  bool single = wantsSingle(request);
  RequestContext context{request.method, request.path()};

  Preferences preferences = preferencesOf(request);
  if (request.method == "GET" || request.method == "HEAD") {
    PgStatement statement = withinLimit(sql.select(*table, query), replyLimit);
    // The read, its count when asked, and the commit go in one round trip.
    std::vector<PgStatement> statements;
    statements.push_back(std::move(statement));
    if (preferences.count) statements.push_back(sql.count(*table, query));
    auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadOnly, context);
    // Results come in the order of the statements: the rows first, then the count, present only
    // when it was asked for.
    std::vector<PgResult> results = co_await transaction.queryAllAndCommit(std::move(statements));
    const PgResult& result = results.front();
    std::optional<long> total;
    if (preferences.count) total = std::stol(std::string(results[1].text(0, 0)));
    // Has to come before the body is read, which is null when over the limit.
    requireWithinLimit(result, replyLimit);
    long count = std::stol(std::string(result.text(0, 1)));
    if (single && count != 1) throw notSingle(count);
    co_return rowsReply(200, result, single, preferences.applied, query.offset.value_or(0), total);
  }

  PgStatement statement;
  unsigned status = 200;
  if (request.method == "POST") {
    statement = sql.insert(*table, query, parseBody(request), preferences.conflict);
    status = 201;
  } else if (request.method == "PATCH") {
    statement = sql.update(*table, query, parseBody(request));
  } else if (request.method == "DELETE") {
    statement = sql.remove(*table, query);
  } else {
    throw RestError(405, "PGRST117", "Unsupported HTTP method: " + request.method);
  }
  auto transaction = co_await Transaction::begin(pool, identity, AccessMode::ReadWrite, context);
  PgResult result = co_await transaction.query(std::move(statement));
  long count = std::stol(std::string(result.text(0, 1)));
  // Unlike a read, a write commits only after this check: a PATCH that matched two rows when one
  // object was wanted changes neither.
  if (single && count != 1) {
    co_await transaction.rollback();
    throw notSingle(count);
  }
  co_await transaction.commit();
  // A write's count is the rows it wrote.
  std::optional<long> total = preferences.count ? std::optional<long>(count) : std::nullopt;
  if (preferences.representation) co_return rowsReply(status, result, single, preferences.applied, 0, total);
  HttpResponse response = HttpResponse::empty(status == 201 ? 201 : 204);
  if (total) response.headers.emplace_back("Content-Range", "*/" + std::to_string(*total));
  addPreferenceApplied(response, preferences.applied);
  co_return response;
}

asio::awaitable<HttpResponse> RestApi::rpc(const HttpRequest& request, const Identity& identity,
                                           const std::string& name) {
  const FunctionInfo* function = catalogue.function(name);
  if (!function)
    throw RestError(404, "PGRST202", "Could not find the function public." + name + " in the schema cache");
  // A function's rows take filters, order and limit; on GET its arguments are the parameters it names.
  const bool rows = function->returnsSet && !function->resultColumns.empty();
  nlohmann::json arguments = nlohmann::json::object();
  std::vector<std::pair<std::string, std::string>> shaping;
  if (request.method == "POST") arguments = parseBody(request);
  for (const auto& [key, value] : request.query) {
    // The key may come as a query parameter and is neither an argument nor a filter.
    if (key == "apikey") continue;
    // On GET a row function takes the parameters it has an argument for and leaves the rest to
    // shaping; other functions take them all as arguments. If p_min_lead is an argument,
    // p_min_lead=15 goes to the call and order=leads.desc shapes the rows. On POST the arguments
    // come from the body, and a function without rows ignores the query.
    if (request.method == "GET" && (!rows || function->argument(key))) arguments[key] = value;
    else if (rows) shaping.emplace_back(key, value);
  }
  TableQuery query = parseTableQuery(shaping);
  if (request.method == "GET" && !function->readOnly)
    throw RestError(405, "PGRST101", "Only stable or immutable functions can be called with GET");
  if (request.method != "GET" && request.method != "POST")
    throw RestError(405, "PGRST101", "Functions are called with POST or GET");
  // Only a read is refused for its size: a function that writes has done so by the time its reply is known.
  PgStatement statement = RestSql(catalogue).call(*function, arguments, query);
  if (function->readOnly) statement = withinLimit(std::move(statement), replyLimit);
  // Locals, not temporaries: g++ 12 destroys the temporaries of a co_await expression twice.
  AccessMode mode = function->readOnly ? AccessMode::ReadOnly : AccessMode::ReadWrite;
  RequestContext context{request.method, request.path()};
  auto transaction = co_await Transaction::begin(pool, identity, mode, context);
  PgResult result = co_await transaction.queryAndCommit(std::move(statement));
  // Must precede the null test below: a body over the limit is null as well and would otherwise be
  // answered as a plain null.
  if (function->readOnly) requireWithinLimit(result, replyLimit);
  if (function->returnsVoid) co_return HttpResponse::empty(204);
  if (result.isNull(0, 0)) co_return HttpResponse::json(200, std::string("null"));
  // One element can be taken only from a set; for other functions the Accept type changes nothing.
  bool single = wantsSingle(request) && function->returnsSet;
  long count = std::stol(std::string(result.text(0, 1)));
  if (single && count != 1) throw notSingle(count);
  co_return rowsReply(200, result, single, {});
}

}  // namespace quorvel::server
