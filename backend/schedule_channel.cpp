/*
 * Gives `watchTables` the channel's name prefix, its tables and the callback, and returns that
 * awaitable without being a coroutine itself.
 */
#include "backend/schedule_channel.h"

#include "backend/table_watch.h"

namespace quorvel {

Awaitable<void> runScheduleChannel(BackendClient& client, std::function<void()> onChange) {
  return watchTables(client, "schedule-live-",
                     {"classes", "class_overrides", "calendar_events", "day_off_ranges", "schedule_terms", "exams"},
                     std::move(onChange));
}

}  // namespace quorvel
