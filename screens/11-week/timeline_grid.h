#pragma once
// The weekly timetable on an hour scale: `WeekGrid`, a column per visible weekday, and
// `DayTimeline`, one weekday's classes with a marker at the current time. Both place
// each class as a `ClassCard` by its start and end, overlapping classes side by side in
// lanes, over the hour scale. They draw the weekly classes they are given and nothing
// dated; a tap hands the class back through `onOpen`. They read the app model's clock,
// `isWide` and `hourHeightOverride` from the environment.
//
//   WeekGrid(schedule.classes(), schedule.visibleWeekdays(), today, std::nullopt, open)
//       .environment<HourHeightKey>(50.0)

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "model/class_item.h"
#include "platform/ui/view/views.h"

namespace quorvel {

// `hourHeightOverride`: the hour height both forms use in place of their own, when set
// (always a positive number then).
struct HourHeightKey {
  using Value = std::optional<double>;
  static Value defaultValue() { return std::nullopt; }
};

// The hours a timetable shows, first and last: at least 08:00 to 19:00, widened to the
// earliest start and the latest end of `classes`, never past 0 and 24.
std::pair<int, int> timelineHourRange(const std::vector<ClassItem>& classes);

// `dayBar` is the frame of the week screen's row of day labels in window coordinates,
// once it is measured on a wide layout.
View WeekGrid(std::vector<ClassItem> classes, std::vector<int> days, int today, std::optional<Rect> dayBar,
              std::function<void(const ClassItem&)> onOpen);
View DayTimeline(std::vector<ClassItem> classes, int day, int today, std::optional<Rect> dayBar,
                 std::function<void(const ClassItem&)> onOpen);

}  // namespace quorvel
