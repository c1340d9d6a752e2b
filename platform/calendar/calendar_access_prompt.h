#pragma once
// Where the device calendar asks for access in the page: while a request waits for the
// student's answer, an alert with "Allow Full Access" and "Don't Allow", which answer
// the store's prompt; and, while the store's settings page is open, that page, whose
// switch grants full access or takes it back. The app lays it over its whole window.
//
//   ZStack(Alignment::top(), {window, CalendarAccessPrompt(model.appleCal->store())})

#include "platform/calendar/event_store.h"
#include "platform/ui/view/view.h"

namespace quorvel {

// The store must outlive the views.
View CalendarAccessPrompt(EventStore& store);

}  // namespace quorvel
