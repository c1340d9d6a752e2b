// scan-schedule, scan-event, scan-exams: every reading first passes the same
// checks (a signed-in caller, the body size, the pictures, the exam page
// count, the caller's daily limit), then runs on a reader thread. A reading
// that comes to no result is given back, as many times a day as the limit;
// after that, failed readings count like the others.

#include "platform/foundation/base64.h"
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

// On a reader thread: Base64 decoding of megabytes is work too.
std::string pictureBytes(const json& text) {
  std::optional<std::string> bytes = base64::decode(text.get_ref<const std::string&>());
  if (!bytes || bytes->empty()) throw reader::UnreadablePicture("The picture is not Base64 text");
  return std::move(*bytes);
}

json textOrNull(const std::optional<std::string>& text) { return text ? json(*text) : json(nullptr); }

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

// Counts the reading, runs `read` on a reader thread and answers with its
// fields plus the reading's id and the readings left today. `read` is given the
// moment it was handed to the readers: its time budget runs from then.
template <typename Read>
asio::awaitable<HttpResponse> countedReading(EdgeServices& services, const FunctionCall& call, const char* kind,
                                             int dailyLimit, Read read) {
  const std::string userId = call.identity.userId();
  std::optional<int> remaining = co_await reserveScan(services.pool, userId, kind, dailyLimit);
  if (!remaining) co_return HttpResponse::json(429, json{{"error", "limit"}, {"limit", dailyLimit}});
  std::optional<HttpResponse> failure;
  json reply;
  try {
    reply = co_await services.readers.run(std::move(read));
  } catch (const reader::UnreadablePicture& unreadable) {
    failure = functionError(400, "unreadable");
  } catch (const reader::ReadingTimedOut& late) {
    // A loaded service, not the picture: the apps say so (the timetable in its one sentence).
    logLine(std::string("[scan] the ") + kind + " reading ran out of time");
    failure = functionError(502, "busy");
  } catch (const std::exception& broken) {
    logLine(std::string("[scan] the ") + kind + " reading failed: " + broken.what());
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

json classJson(const reader::ReadClass& item) {
  return {{"subject", item.subject}, {"room", item.room},
          {"type", item.type},       {"day", item.day},
          {"start", item.start},     {"end", item.end},
          {"flagged", item.flagged}, {"color_hex", textOrNull(item.colorHex)}};
}

json eventJson(const reader::ReadEvent& event) {
  return {{"title", event.title},
          {"date", textOrNull(event.date)},
          {"start", textOrNull(event.start)},
          {"end", textOrNull(event.end)},
          {"end_date", textOrNull(event.endDate)},
          {"location", event.location},
          {"description", event.description},
          {"url", event.url},
          {"uncertain", event.uncertain},
          {"uncertain_reason", event.uncertainReason}};
}

json examJson(const reader::ReadExam& exam) {
  return {{"code", exam.code},
          {"subject", exam.subject},
          {"type", exam.type},
          {"date", exam.date},
          {"start", textOrNull(exam.start)},
          {"end", textOrNull(exam.end)},
          {"room", exam.room},
          {"notes", exam.notes},
          {"flagged", exam.flagged},
          {"flag_reason", exam.flagReason}};
}

}  // namespace

asio::awaitable<HttpResponse> scanSchedule(EdgeServices& services, const FunctionCall& call) {
  const json& image = member(call.body, "image");
  if (auto refused = refusal(services, call, isPicture(image))) co_return *refused;
  auto read = [&image](reader::ReadingAsked asked) {
    reader::TimetableReading reading = reader::readTimetable(pictureBytes(image), asked);
    json classes = json::array();
    for (const reader::ReadClass& item : reading.classes) classes.push_back(classJson(item));
    return json{{"has_colors", reading.hasColors}, {"classes", std::move(classes)}};
  };
  co_return co_await countedReading(services, call, "schedule", services.settings.scanScheduleDailyLimit,
                                    std::move(read));
}

asio::awaitable<HttpResponse> scanEvent(EdgeServices& services, const FunctionCall& call) {
  const json& image = member(call.body, "image");
  if (auto refused = refusal(services, call, isPicture(image))) co_return *refused;
  std::string today = todayUtc();
  if (const json& given = member(call.body, "today"); !given.is_null()) {
    if (!given.is_string() || !isDay(given.get<std::string>())) co_return functionError(400, "invalid_today");
    today = given.get<std::string>();
  }
  auto read = [&image, today](reader::ReadingAsked asked) {
    json events = json::array();
    for (const reader::ReadEvent& event : reader::readEventPoster(pictureBytes(image), today, asked))
      events.push_back(eventJson(event));
    return json{{"events", std::move(events)}};
  };
  co_return co_await countedReading(services, call, "event", services.settings.scanEventDailyLimit, std::move(read));
}

asio::awaitable<HttpResponse> scanExams(EdgeServices& services, const FunctionCall& call) {
  const json& images = member(call.body, "images");
  const bool pagesGiven = images.is_array() && !images.empty() && std::all_of(images.begin(), images.end(), isPicture);
  if (auto refused = refusal(services, call, pagesGiven)) co_return *refused;
  const size_t maxPages = services.settings.scanMaxPages;
  if (images.size() > maxPages)
    co_return HttpResponse::json(400, json{{"error", "too_many_pages"}, {"max_pages", maxPages}});
  auto read = [&images](reader::ReadingAsked asked) {
    std::vector<std::string> pages;
    pages.reserve(images.size());
    for (const json& page : images) pages.push_back(pictureBytes(page));
    reader::ExamReading reading = reader::readExamPages(pages, asked);
    json exams = json::array();
    for (const reader::ReadExam& exam : reading.exams) exams.push_back(examJson(exam));
    return json{{"exams", std::move(exams)}, {"pages", reading.pages}, {"truncated", reading.truncated}};
  };
  co_return co_await countedReading(services, call, "exams", services.settings.scanExamsDailyLimit, std::move(read));
}

}  // namespace quorvel::server
