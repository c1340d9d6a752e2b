#pragma once
// Changes one class on one date only: other times or another room, kept as that day's
// "modified" override, or the day put back to the usual time. The weekly timetable
// itself never changes. The sheet of `AppSheet::ChangeDay`.
//
//   ChangeDaySheet(payload.item, payload.date, payload.existing)

#include <optional>

#include "model/class_item.h"
#include "model/class_override.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"

namespace quorvel {

View ChangeDaySheet(ClassItem base, Date date, std::optional<ClassOverride> existing);

}  // namespace quorvel
