#pragma once
// Creates or edits one calendar event: title, place, its first and last day (at most
// 31 days), clock times or all day, status, reminders, a private note and a colour. It
// works on a copy and writes it to the overrides store only on save. The sheet of
// `AppSheet::Event`; the presenter prepares the draft (a new one has a fresh id). The
// app model comes from the environment.
//
//   EventSheet(payload.event, payload.isNew)

#include "model/calendar_event.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View EventSheet(CalendarEvent draft, bool isNew);

}  // namespace quorvel
