#pragma once
// The friends who share one class or one calendar event on a day, each with a status
// line. A class asks the backend which friends have a class of that subject and drops
// those whose class is off that day in their shared plan; an event is worked out on
// the device from the friends' shared plans. A friend's row opens them in the friends
// tab; "Manage what you share" opens the sharing settings.
//
//   ClassmatesSheet("Statistics", date, std::nullopt)

#include <optional>
#include <string>
#include <vector>

#include "backend/friend_request_records.h"
#include "model/classmates.h"
#include "model/event_window.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

class AppModel;

View ClassmatesSheet(std::string subject, Date date, std::optional<EventWindow> event);

// The class case from the backend's rows: one entry per friend, those whose class is
// off on `date` left out, with the status at the clock's minute, sorted by name.
std::vector<Classmate> classClassmates(AppModel& model, const std::string& subject, Date date,
                                       const std::vector<ClassmateRow>& rows);

}  // namespace quorvel
