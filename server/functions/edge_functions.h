#pragma once
// The edge functions, each a C++ handler. The dispatcher has already checked
// the caller's token; each function decides whether it needs a signed-in user.

#include "server/functions/json_parsers.h"
#include "server/functions/reader_process.h"
#include "server/gateway/http_message.h"
#include "server/gateway/identity.h"
#include "server/gateway/one_time_codes.h"
#include "server/gateway/outbox.h"
#include "server/gateway/pg_pool.h"
#include "server/gateway/rate_limiter.h"
#include "server/gateway/settings.h"

#include <boost/asio/awaitable.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorvel::server {

struct EdgeServices {
  PgPool& pool;
  const Settings& settings;
  const OneTimeCodes& codes;
  Outbox& outbox;
  // Review-login tries per caller, and of all callers together: one caller
  // cannot lock the others out, and a spread of addresses still cannot try
  // more than a few hundred codes an hour.
  RateLimiter reviewAttemptsPerCaller{5, std::chrono::minutes(10)};
  RateLimiter reviewAttemptsOfAll{50, std::chrono::minutes(10)};
  // The megabytes of a scan's JSON body are parsed here, off the loops; the pictures are read in the reader process.
  JsonParsers jsonParsers{settings.scanWorkers};
  ReaderProcess readers{settings.scanWorkers, settings.scanReaderMemoryLimit};
};

struct FunctionCall {
  const HttpRequest& request;
  const Identity& identity;
  nlohmann::json body;  // an object; {} when the request had none

  // The text member `key` of the body, "" when it is absent or null; a
  // value of another kind throws InvalidBody.
  std::string text(const char* key) const;
};

// A body member of the wrong kind; the dispatcher answers 400 {"error": "invalid_body"}.
struct InvalidBody : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// {"error": code} with the status, the shape the app reads refusals in.
HttpResponse functionError(unsigned status, const std::string& code);

boost::asio::awaitable<HttpResponse> demoLogin(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> cantinaFastTrack(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> verifySchoolEmail(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> deleteAccount(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> friends(EdgeServices& services, const FunctionCall& call);
// The picture readings: scan-schedule, scan-event, scan-exams.
boost::asio::awaitable<HttpResponse> scanSchedule(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> scanEvent(EdgeServices& services, const FunctionCall& call);
boost::asio::awaitable<HttpResponse> scanExams(EdgeServices& services, const FunctionCall& call);

}  // namespace quorvel::server
