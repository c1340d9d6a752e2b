/*
 * Runs an edge function by its name. FunctionsApi::handle finds the name in a fixed table, has the
 * gatekeeper admit the caller, parses the body into a JSON object and awaits the function. A
 * function reads its fields with FunctionCall::text, whose InvalidBody travels back to handle and
 * becomes a 400 answer.
 */
#include "server/functions/functions_api.h"

#include "server/gateway/client_json.h"
#include "server/gateway/log.h"

#include <algorithm>
#include <array>

namespace quorvel::server {

namespace asio = boost::asio;

namespace {

using EdgeFunction = asio::awaitable<HttpResponse> (*)(EdgeServices&, const FunctionCall&);

struct Entry {
  std::string_view name;
  EdgeFunction function;
  // Destructive functions ask the database whether the caller's session still exists.
  Freshness freshness = Freshness::Cached;
};

constexpr std::array<Entry, 8> functions{{
    {"demo-login", &demoLogin},
    {"cantina-fasttrack", &cantinaFastTrack},
    {"verify-school-email", &verifySchoolEmail},
    {"delete-account", &deleteAccount, Freshness::Now},
    {"friends", &friends},
    {"scan-schedule", &scanSchedule},
    {"scan-event", &scanEvent},
    {"scan-exams", &scanExams},
}};

}  // namespace

HttpResponse functionError(unsigned status, const std::string& code) {
  return HttpResponse::json(status, nlohmann::json{{"error", code}});
}

// A missing field and a null both read as an empty string; a number such as 5 throws instead of
// being converted.
std::string FunctionCall::text(const char* key) const {
  auto found = body.find(key);
  if (found == body.end() || found->is_null()) return {};
  if (!found->is_string()) throw InvalidBody(std::string("\"") + key + "\" is not a text");
  return found->get<std::string>();
}

asio::awaitable<HttpResponse> FunctionsApi::handle(const HttpRequest& request,
                                                   const std::vector<std::string>& segments) {
  // Looked up before admission, because the entry decides how fresh the session check must be. An
  // unknown name is answered only after admission, so a caller without an identity gets 401, not
  // 404.
  auto entry = std::find_if(functions.begin(), functions.end(),
                            [&](const Entry& known) { return segments.size() == 1 && segments[0] == known.name; });
  Freshness freshness = entry == functions.end() ? Freshness::Cached : entry->freshness;
  Admission admission = co_await gatekeeper.admit(request, freshness);
  if (!admission.identity) co_return HttpResponse::json(401, nlohmann::json{{"code", 401}, {"message", "Invalid JWT"}});
  if (entry == functions.end())
    co_return HttpResponse::json(
        404, nlohmann::json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
  nlohmann::json body = nlohmann::json::object();
  if (request.body.size() > services.settings.jsonBodyLimit) {
    // Only a scan's pictures come this large: parsed on another thread, while the loop serves everyone else.
    body = co_await services.jsonParsers.parse(request.body);
  } else if (!request.body.empty()) {
    body = parseClientJson(request.body);
  }
  // An empty body has stayed an empty object and passes; an array or a discarded parse ends here.
  if (!body.is_object()) co_return functionError(400, "invalid_body");
  FunctionCall call{request, *admission.identity, std::move(body)};
  try {
    // Awaited inside the try: an InvalidBody thrown while the function runs would otherwise escape
    // the handler below.
    co_return co_await entry->function(services, call);
  } catch (const InvalidBody&) {
    co_return functionError(400, "invalid_body");
  }
}

}  // namespace quorvel::server
