/*
 * Turns errors into the JSON reply clients get, with code, message, details and hint, the last two
 * null when absent. Database errors keep their SQLSTATE as the code, and it also decides the HTTP
 * status.
 */
#include "server/gateway/rest_error.h"

#include "server/gateway/pg_error.h"

namespace quorvel::server {

namespace {

nlohmann::json optionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

HttpResponse RestError::response() const {
  return HttpResponse::json(
      status,
      nlohmann::json{
          {"code", code}, {"message", what()}, {"details", optionalText(details)}, {"hint", optionalText(hint)}});
}

unsigned statusForSqlState(const std::string& state, bool signedIn) {
  auto startsWith = [&](const char* prefix) { return state.rfind(prefix, 0) == 0; };
  if (state == "42501") return signedIn ? 403 : 401;
  if (state == "23503" || state == "23505") return 409;
  // A write in a read-only transaction. It must be picked out before the loop below, whose prefix
  // 25 would make it a 500; the same holds for P0001 and the prefix P0.
  if (state == "25006") return 405;
  if (state == "P0001") return 400;
  if (state == "42883" || state == "42P01") return 404;
  if (startsWith("08") || startsWith("53")) return 503;
  if (startsWith("28") || startsWith("0L") || startsWith("0P")) return 403;
  if (startsWith("54")) return 413;
  for (const char* prefix : {"09", "25", "2D", "38", "39", "3B", "40", "55", "57", "58", "F0", "HV", "P0", "XX"})
    if (startsWith(prefix)) return 500;
  // What is left, such as 22P02 for a malformed value, is put down to the request.
  return 400;
}

HttpResponse databaseErrorResponse(const PgError& error, bool signedIn) {
  return RestError(statusForSqlState(error.sqlState, signedIn), error.sqlState, error.what(), error.detail, error.hint)
      .response();
}

}  // namespace quorvel::server
