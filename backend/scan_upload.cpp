/*
 * Sends a picture to a reading function and sorts out how the sending ended. `postScan` runs in a
 * fixed order: stored consent, then a valid session, then the request, with the upload notice
 * wrapped around the caller's callback. Transport errors become cancellation or frame failures,
 * while a reply that did arrive is returned without a look at its status. Callers can then pick
 * single fields out of its body with `replyInteger` and `replyText`, which treat an unusable body
 * as one without the field.
 */
#include "backend/scan_upload.h"

#include <map>
#include <memory>

#include "backend/auth_service.h"
#include "model/shared_storage.h"
#include "platform/runtime/task.h"

namespace quorvel {

namespace {

// Key of a stored map from consent kind to a number; changing it makes consent given earlier count
// as absent.
constexpr std::string_view consentKey = "quorvel.scanconsent.v1";

json::Json replyObject(const std::string& body) {
  // With exceptions switched off, a body that is not JSON gives a discarded value, which is not an
  // object and so becomes an empty one.
  json::Json parsed = json::Json::parse(body, nullptr, false);
  return parsed.is_object() ? parsed : json::Json::object();
}

}  // namespace

UploadProgress uploadProgress(std::function<void()> onUploaded) {
  // Held by shared pointer because a `std::function` may be copied: the copies then share one
  // flag, and the notice still fires once.
  auto fired = std::make_shared<bool>(false);
  return [fired, onUploaded = std::move(onUploaded)](std::uint64_t sent, std::uint64_t expected) {
    if (*fired || sent < expected) return;
    *fired = true;
    if (onUploaded) onUploaded();
  };
}

bool hasScanConsent(std::string_view kind) {
  const auto dates = loadStored<std::map<std::string, double>>(consentKey);
  return dates && dates->contains(std::string(kind));
}

Awaitable<HttpResponse> postScan(BackendClient& backend, ScanTarget target, json::Json body,
                                 std::function<void()> onUploaded) {
  if (!hasScanConsent(target.consentKind)) throw ScanFrameFailure(ScanFrameFailureCase::consentRequired);
  const std::optional<AuthSession> session = co_await backend.auth().validSession();
  if (!session) throw BackendError(BackendErrorCase::notSignedIn);
  HttpRequest request = backend.connection().request("POST", "/functions/v1/" + target.function, session->accessToken);
  request.timeoutSeconds = target.timeoutSeconds;
  request.headers.push_back({"Content-Type", "application/json"});
  request.body = body.dump();
  // Noted in the handler and translated after it, so that the new exception is thrown outside the
  // catch block.
  std::optional<TransportErrorKind> failed;
  HttpResponse reply;
  try {
    reply = co_await HttpClient::shared().send(std::move(request), uploadProgress(std::move(onUploaded)));
  } catch (const TransportError& error) {
    failed = error.kind;
  }
  // Must come before the general check below, which would report a cancelled upload as being
  // offline.
  if (failed == TransportErrorKind::cancelled) throw CancellationError();
  if (failed == TransportErrorKind::badServerResponse) throw ScanFrameFailure(ScanFrameFailureCase::notHTTP);
  if (failed) throw ScanFrameFailure(ScanFrameFailureCase::offline);
  co_return reply;
}

std::optional<int> replyInteger(const std::string& body, std::string_view key) {
  const json::Json object = replyObject(body);
  const auto found = object.find(std::string(key));
  // A number written as 3.0 parses as floating point and gives none, as does "3" in quotes.
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  return found->get<int>();
}

std::optional<std::string> replyText(const std::string& body, std::string_view key) {
  const json::Json object = replyObject(body);
  const auto found = object.find(std::string(key));
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace quorvel
