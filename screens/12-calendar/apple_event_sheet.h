#pragma once
// A device-calendar event opened from the calendar views: `AppleEventViewer` shows its
// details under a bar with a close button, lets the student change the title and place
// of a single timed event where its calendar is writable, and delete it. Deleting ends
// the viewer (`onDone`), as the close button does; saving goes back to the details.
// `AppleEventSheet` is the sheet around it, closing itself when the viewer is done.
// Changes go to the device calendar, whose change notification makes the calendar
// service read the shown calendars again.
//
//   .sheet(showsEvent, [event] { return AppleEventSheet(event); })

#include <functional>
#include <memory>

#include "platform/calendar/event_store.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View AppleEventViewer(std::shared_ptr<const StoreEvent> event, std::function<void()> onDone);

View AppleEventSheet(std::shared_ptr<const StoreEvent> event);

}  // namespace quorvel
