#pragma once
// What the three picture readings share: the consent check, the POST of a JSON body
// straight to the reading function with the session's access token and the
// publishable key, the one-shot upload notice, and lenient reads of an error reply.
// Each reading maps the outcome to its own failure cases.
//
//   HttpResponse reply = co_await postScan(client, {"event", "scan-event", 150}, body, onUploaded);

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "backend/backend_client.h"
#include "model/json_value.h"
#include "platform/http/http_client.h"

namespace quorvel {

struct ScanTarget {
  std::string consentKind;  // "schedule", "event" or "exams"
  std::string function;     // "scan-schedule", "scan-event" or "scan-exams"
  double timeoutSeconds = 150;
};

// Failures of the frame that each reading names in its own words.
enum class ScanFrameFailureCase { consentRequired, offline, notHTTP };

class ScanFrameFailure : public std::runtime_error {
public:
  explicit ScanFrameFailure(ScanFrameFailureCase which)
      : std::runtime_error("the picture was not read"), which(which) {}
  ScanFrameFailureCase which;
};

// A progress callback that calls `onUploaded` once: the first time the bytes sent
// reach the bytes expected, that is when the whole body has gone out.
UploadProgress uploadProgress(std::function<void()> onUploaded);

// Whether the stored consent map holds the kind; any recorded moment counts.
bool hasScanConsent(std::string_view kind);

// Checks consent before anything else (without it no token is fetched and nothing is
// sent), then posts `body`. Throws `ScanFrameFailure`, `CancellationError` when the
// task was cancelled, `BackendError` without a session, or the error of serialising.
Awaitable<HttpResponse> postScan(BackendClient& backend, ScanTarget target, json::Json body,
                                 std::function<void()> onUploaded);

// A whole number or a text field of a JSON object reply; none for any other body or type.
std::optional<int> replyInteger(const std::string& body, std::string_view key);
std::optional<std::string> replyText(const std::string& body, std::string_view key);

}  // namespace quorvel
