#pragma once
// The card of one event read from a picture: "Event found", the event's title and up to
// three lines (day, time, place) that slide in one after another when the card first
// shows. Display only: the event scan loader shows it once the calendar's own reading
// has its event, and the event picture sheet when its picture held one event.
//
//   FoundTicket(reply.events.front())

#include <optional>
#include <string>
#include <vector>

#include "backend/scan_replies.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View FoundTicket(ScanEventRow event);

// The day of a found event for display ("Friday, 12 March 2027" as the locale arranges
// it); none when the date is absent or no "yyyy-MM-dd" day.
std::optional<std::string> eventDayLabel(const std::optional<std::string>& date);

struct FoundTicketLine {
  std::string symbol;
  std::string text;
  friend bool operator==(const FoundTicketLine&, const FoundTicketLine&) = default;
};
// Day, time ("19:00 – 22:00", or the start alone) and place, each only when the event has it.
std::vector<FoundTicketLine> foundTicketLines(const ScanEventRow& event);

}  // namespace quorvel
