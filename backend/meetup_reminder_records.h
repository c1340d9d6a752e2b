#pragma once
// The backend's mirror of the per-meetup reminder choices: `meetup_reminders` rows as
// read, and one row as written.

#include <cstdint>
#include <string>
#include <vector>

#include "model/json_value.h"

namespace quorvel {

struct MeetupReminderRow {
  std::string meetupID;
  std::vector<std::int64_t> leads;

  friend bool operator==(const MeetupReminderRow&, const MeetupReminderRow&) = default;
};

MeetupReminderRow decodeMeetupReminderRow(const json::Json& row);

struct MeetupReminderUpsert {
  std::string userID;
  std::string meetupID;
  std::vector<std::int64_t> leads;
};

json::Json encode(const MeetupReminderUpsert& row);

}  // namespace quorvel
