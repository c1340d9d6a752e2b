/*
 * Supplies EventSheet as a named placeholder, whatever event and flag are passed.
 */
#include "app/shell/screen_registry.h"

#include "app/shell/screen_placeholder.h"

namespace quorvel {

View EventSheet(CalendarEvent, bool) { return ScreenPlaceholder("EventSheet"); }

}  // namespace quorvel
