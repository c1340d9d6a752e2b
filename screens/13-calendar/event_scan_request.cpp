/*
 * Sends one page for reading and turns a failed reading into text: the `EventScanFailure` thrown
 * here for an empty reply comes out of `eventScanFailureText` as its own message.
 */
#include "screens/13-calendar/event_scan_request.h"

#include "app/model/app_model.h"
#include "backend/auth_service.h"
#include "backend/scan_failures.h"
#include "model/day_key.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/task.h"

namespace quorvel {

Awaitable<std::vector<ScanEventRow>> readEventPage(AppModel& model, const ExamPage& page,
                                                   std::function<void()> onUploaded) {
  // The reading resolves words such as "Friday" against the student's own calendar day.
  std::string today = dayFormatter().format(Clock::shared().now());
  // Copied, since `page` is const and stays whole for its owner; nothing below reads it again.
  std::string jpeg = page.jpeg;
  EventScanResponse reply = co_await model.auth.scanEvent(std::move(jpeg), std::move(today), std::move(onUploaded));
  if (reply.events.empty()) throw EventScanFailure(EventScanFailureCase::noEvent);
  co_return std::move(reply.events);
}

std::optional<std::string> eventScanFailureText(const std::exception_ptr& error) {
  // Tested first, because a cancellation would otherwise end in the general text below.
  if (isCancellation(error)) return std::nullopt;
  try {
    // Rethrowing is how the stored type is found; a null `error` must not get this far.
    std::rethrow_exception(error);
  } catch (const EventScanFailure& failure) {
    return failure.message();
  } catch (...) {
  }
  return std::string(unreadableEventPictureText);
}

}  // namespace quorvel
