// scan-schedule, scan-event, scan-exams: every reading first passes the same
// checks (a signed-in caller, the body size, the pictures, the exam page
// count, the caller's daily limit), then runs in the reader process. A reading
// that comes to no result, the reader process's end and a reading given up at
// its due time among them, is given back, as many times a day as the limit;
// after that, failed readings count like the others.

#include "platform/foundation/uuid.h"
#include "server/functions/edge_functions.h"
#include "server/functions/scan_usage.h"
#include "server/gateway/log.h"
#include "server/reader/scan_reader.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace quorvel::server {

namespace asio = boost::asio;
using nlohmann::json;

namespace {

bool isPicture(const json& value) { return value.is_string() && !value.get_ref<const std::string&>().empty(); }

// The checks every reading passes first, in this order: a signed-in caller,
// the body's size, and the pictures the reading needs.
std::optional<HttpResponse> refusal(const EdgeServices& services, const FunctionCall& call, bool picturesGiven) {
  if (!call.identity.signedIn()) return functionError(401, "not_signed_in");
  if (call.request.body.size() > services.settings.scanBodyLimit)
    return HttpResponse::json(413, json{{"error", "too_large"}, {"max_bytes", services.settings.scanBodyLimit}});
  if (!picturesGiven) return functionError(400, "no_image");
  return std::nullopt;
}

bool isDay(const std::string& text) {
  return text.size() == 10 && text[4] == '-' && text[7] == '-' && std::all_of(text.begin(), text.end(), [](char c) {
           return c == '-' || std::isdigit(static_cast<unsigned char>(c));
         });
}

std::string todayUtc() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char day[11];
  std::strftime(day, sizeof day, "%Y-%m-%d", &utc);
  return day;
}

const json& member(const json& body, const char* key) {
  static const json absent;
  auto found = body.find(key);
  return found == body.end() ? absent : *found;
}

// Counts the reading, has the reader process read it and answers with its
// fields plus the reading's id and the readings left today.
asio::awaitable<HttpResponse> countedReading(EdgeServices& services, const FunctionCall& call, ReadingRequest request,
                                             int dailyLimit) {
  const std::string kind = request.kind;
  const std::string userId = call.identity.userId();
  std::optional<int> remaining = co_await reserveScan(services.pool, userId, kind, dailyLimit);
  if (!remaining) co_return HttpResponse::json(429, json{{"error", "limit"}, {"limit", dailyLimit}});
  std::optional<HttpResponse> failure;
  json reply;
  try {
    reply = co_await services.readers.read(std::move(request));
  } catch (const reader::UnreadablePicture& unreadable) {
    failure = functionError(400, "unreadable");
  } catch (const ReadingOverdue&) {
    // Given up at its due time, as a reading out of time is; logged there, with what
    // became of its reader process.
    failure = functionError(502, "busy");
  } catch (const reader::ReadingTimedOut&) {
    // A loaded service, not the picture: the apps say so (the timetable in its one sentence).
    logLine("[scan] the " + kind + " reading ran out of time");
    failure = functionError(502, "busy");
  } catch (const ReaderProcessEnded&) {
    // Most likely this very picture broke the reader: the apps ask for a clearer one
    // rather than the same again. The reader process's end is logged once, there.
    failure = functionError(502, "unreadable_reply");
  } catch (const std::exception& broken) {
    logLine("[scan] the " + kind + " reading failed: " + broken.what());
    failure = functionError(502, "unreadable_reply");
  }
  if (failure) {
    co_await recordFailedScan(services.pool, userId, kind, dailyLimit);
    co_return *failure;
  }
  std::string scanId = makeUUID();
  std::transform(scanId.begin(), scanId.end(), scanId.begin(), [](unsigned char c) { return std::tolower(c); });
  reply["scan_id"] = scanId;
  reply["remaining"] = *remaining;
  co_return HttpResponse::json(200, reply);
}

}  // namespace

asio::awaitable<HttpResponse> scanSchedule(EdgeServices& services, const FunctionCall& call) {
  const json& image = member(call.body, "image");
  if (auto refused = refusal(services, call, isPicture(image))) co_return *refused;
  // Named: g++ 12 destroys the temporaries of a co_await expression twice.
  ReadingRequest request{"schedule", {image.get<std::string>()}, ""};
  co_return co_await countedReading(services, call, std::move(request), services.settings.scanScheduleDailyLimit);
}

asio::awaitable<HttpResponse> scanEvent(EdgeServices& services, const FunctionCall& call) {
  const json& image = member(call.body, "image");
  if (auto refused = refusal(services, call, isPicture(image))) co_return *refused;
  std::string today = todayUtc();
  if (const json& given = member(call.body, "today"); !given.is_null()) {
    if (!given.is_string() || !isDay(given.get<std::string>())) co_return functionError(400, "invalid_today");
    today = given.get<std::string>();
  }
  ReadingRequest request{"event", {image.get<std::string>()}, std::move(today)};
  co_return co_await countedReading(services, call, std::move(request), services.settings.scanEventDailyLimit);
}

asio::awaitable<HttpResponse> scanExams(EdgeServices& services, const FunctionCall& call) {
  const json& images = member(call.body, "images");
  const bool pagesGiven = images.is_array() && !images.empty() && std::all_of(images.begin(), images.end(), isPicture);
  if (auto refused = refusal(services, call, pagesGiven)) co_return *refused;
  const size_t maxPages = services.settings.scanMaxPages;
  if (images.size() > maxPages)
    co_return HttpResponse::json(400, json{{"error", "too_many_pages"}, {"max_pages", maxPages}});
  ReadingRequest request{"exams", {}, ""};
  for (const json& page : images) request.pictures.push_back(page.get<std::string>());
  co_return co_await countedReading(services, call, std::move(request), services.settings.scanExamsDailyLimit);
}

}  // namespace quorvel::server
