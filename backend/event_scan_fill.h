#pragma once
// A new event filled in from one event read off a picture, with the note that tells
// the student what to check before saving. Only the title, room, days, times and notes
// come from the picture; everything else stays the base event's.
//
//   FilledEvent filled = applyScannedEvent(reply.events.front(), baseEvent);
//   model.pendingEventNotice = filled.note;

#include <string>

#include "backend/scan_replies.h"
#include "model/calendar_event.h"

namespace quorvel {

struct FilledEvent {
  CalendarEvent event;
  std::string note;
  friend bool operator==(const FilledEvent&, const FilledEvent&) = default;
};

FilledEvent applyScannedEvent(const ScanEventRow& row, const CalendarEvent& base);

}  // namespace quorvel
