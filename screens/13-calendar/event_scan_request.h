#pragma once
// The one request both picture roads into the calendar make: a prepared page goes to the
// backend's event reading with today's day by the device clock, and the events come back
// in the reply's order, never none (an empty reply throws `noEvent`). What a failed
// reading tells the student is decided here too.
//
//   std::vector<ScanEventRow> events = co_await readEventPage(model, page, [] { markReading(); });

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/scan_replies.h"
#include "platform/runtime/awaitable.h"
#include "screens/15-exams/exam_page.h"

namespace quorvel {

class AppModel;

inline constexpr std::string_view unreadableEventPictureText = "The picture could not be read. Try a clearer one.";

// `onUploaded` may come from the network layer's thread, once the whole body is sent.
Awaitable<std::vector<ScanEventRow>> readEventPage(AppModel& model, const ExamPage& page,
                                                   std::function<void()> onUploaded);

// The text for a reading that ended with `error`: a failure's own message, the unreadable
// text for any other error (a signed-out backend included); none for a cancellation.
std::optional<std::string> eventScanFailureText(const std::exception_ptr& error);

}  // namespace quorvel
