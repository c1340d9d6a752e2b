/*
 * Runs the three picture readings against the backend. Each checks the user, packs the pictures as
 * base64 into a JSON body and awaits postReading, which turns transport and consent failures into
 * the reading's own exception type. A reply that did arrive is then judged by its status: 200 is
 * decoded, and anything else becomes a thrown failure. Events and exams share one status table,
 * while the timetable keeps a shorter one and also writes log lines.
 */
#include <algorithm>

#include "backend/auth_service.h"
#include "backend/scan_failures.h"
#include "backend/scan_replies.h"
#include "backend/scan_upload.h"
#include "platform/foundation/base64.h"
#include "platform/runtime/log.h"

namespace quorvel {

namespace {

const Log scanLog{"app.quorvel", "Scan"};

const ScanTarget scheduleTarget{"schedule", "scan-schedule", 150};
const ScanTarget eventTarget{"event", "scan-event", 150};
const ScanTarget examsTarget{"exams", "scan-exams", 210};

// The first 300 bytes of an answer as text; empty when they are not UTF-8.
std::string bodyStart(const std::string& body) {
  // Wrapping the text as JSON gives a UTF-8 check, since dump throws on malformed bytes. A cut
  // inside a letter fails too: after 299 ASCII bytes, a two-byte letter is halved at byte 300 and
  // the result is empty.
  const json::Json text = body.substr(0, 300);
  try {
    text.dump();
  } catch (const json::Json::exception&) {
    return {};
  }
  return text.get<std::string>();
}

template <class Response, class Decode>
std::optional<Response> decoded(const std::string& body, Decode decode) {
  // Parse errors and decoder errors both end as an empty result, which leaves the choice of
  // failure to the caller.
  try {
    return decode(json::Json::parse(body));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The reading functions of events and exams answer alike, except for the limit's
// fallback and the page limit that only the exams have.
template <class Failure, class Case>
Failure readingFailure(const HttpResponse& reply, int defaultLimit) {
  switch (reply.status) {
    case 401: return Failure(Case::signedOut);
    case 413: return Failure(Case::tooLarge);
    // A limit that is missing or no integer falls back: {"limit": 3} gives 3, but {"limit": "20"}
    // gives defaultLimit.
    case 429: return Failure(Case::limit, replyInteger(reply.body, "limit").value_or(defaultLimit));
    // Only this exact error text puts a 502 down to the picture; an absent or different one counts
    // as a busy service.
    case 502: return Failure(replyText(reply.body, "error") == "unreadable_reply" ? Case::unreadable : Case::busy);
    default: return Failure(reply.status == 400 ? Case::unreadable : Case::unavailable);
  }
}

template <class Failure, class Case>
Failure frameFailure(const ScanFrameFailure& failure) {
  switch (failure.which) {
    case ScanFrameFailureCase::consentRequired: return Failure(Case::consentRequired);
    case ScanFrameFailureCase::offline: return Failure(Case::offline);
    case ScanFrameFailureCase::notHTTP: break;
  }
  return Failure(Case::unreadable);
}

// The frame's post, its own failures thrown as the reading's cases.
template <class Failure, class Case>
Awaitable<HttpResponse> postReading(BackendClient& backend, const ScanTarget& target, json::Json body,
                                    std::function<void()> onUploaded) {
  // The failure is copied out of the handler and translated after it, once the first exception is
  // finished with. Exceptions of other types, cancellation among them, pass through unchanged.
  std::optional<ScanFrameFailure> frame;
  HttpResponse reply;
  try {
    reply = co_await postScan(backend, target, std::move(body), std::move(onUploaded));
  } catch (const ScanFrameFailure& failure) {
    frame = failure;
  }
  if (frame) throw frameFailure<Failure, Case>(*frame);
  co_return reply;
}

json::Json pictureList(const std::vector<std::string>& pages) {
  json::Json images = json::Json::array();
  for (const std::string& page : pages) images.push_back(base64::encode(page));
  return images;
}

}  // namespace

Awaitable<ScanResponse> AuthService::scanSchedule(std::string jpeg, std::function<void()> onUploaded) {
  requireUser();
  json::Json body{{"image", base64::encode(jpeg)}, {"mime", "image/jpeg"}};
  const HttpResponse reply = co_await postReading<ScanFailure, ScanFailureCase>(backend, scheduleTarget,
                                                                                std::move(body), std::move(onUploaded));
  // The count is of the raw picture, not of its longer base64 form; jpeg is still intact here
  // because only the encoded copy was moved into the request.
  scanLog.info("[Scan] scan-schedule answered " + std::to_string(reply.status) + " (" + std::to_string(jpeg.size()) +
               " bytes sent)");
  // Statuses without a line of their own, such as 401 and 503, end below as unreadable, unlike in
  // the other two readings.
  if (reply.status == 429) throw ScanFailure(ScanFailureCase::limit, replyInteger(reply.body, "limit").value_or(5));
  if (reply.status == 413) throw ScanFailure(ScanFailureCase::tooLarge);
  if (reply.status == 200) {
    if (auto response = decoded<ScanResponse>(reply.body, decodeScanResponse)) co_return std::move(*response);
    scanLog.error("[Scan] could not decode the answer: " + bodyStart(reply.body));
    throw ScanFailure(ScanFailureCase::unreadable);
  }
  scanLog.error("[Scan] server error body: " + bodyStart(reply.body));
  throw ScanFailure(ScanFailureCase::unreadable);
}

Awaitable<EventScanResponse> AuthService::scanEvent(std::string jpeg, std::string today,
                                                    std::function<void()> onUploaded) {
  requireUser();
  json::Json body{{"image", base64::encode(jpeg)}, {"mime", "image/jpeg"}, {"today", today}};
  const HttpResponse reply = co_await postReading<EventScanFailure, EventScanFailureCase>(
      backend, eventTarget, std::move(body), std::move(onUploaded));
  if (reply.status == 200) {
    if (auto response = decoded<EventScanResponse>(reply.body, decodeEventScanResponse)) co_return std::move(*response);
    throw EventScanFailure(EventScanFailureCase::unreadable);
  }
  throw readingFailure<EventScanFailure, EventScanFailureCase>(reply, 15);
}

Awaitable<ExamScanResponse> AuthService::scanExams(std::vector<std::string> pages, std::function<void()> onUploaded) {
  requireUser();
  json::Json body{{"images", pictureList(pages)}, {"mime", "image/jpeg"}};
  const HttpResponse reply = co_await postReading<ExamScanFailure, ExamScanFailureCase>(
      backend, examsTarget, std::move(body), std::move(onUploaded));
  if (reply.status == 200) {
    if (auto response = decoded<ExamScanResponse>(reply.body, decodeExamScanResponse)) co_return std::move(*response);
    throw ExamScanFailure(ExamScanFailureCase::unreadable);
  }
  if (reply.status == 400) {
    // A 400 counts as too many pages only with an integer max_pages, so 6 reaches the user as the
    // page limit. Otherwise readingFailure below turns the 400 into unreadable.
    if (const std::optional<int> maxPages = replyInteger(reply.body, "max_pages"))
      throw ExamScanFailure(ExamScanFailureCase::tooManyPages, *maxPages);
  }
  throw readingFailure<ExamScanFailure, ExamScanFailureCase>(reply, 5);
}

}  // namespace quorvel
