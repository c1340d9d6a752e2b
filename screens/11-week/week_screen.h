#pragma once
// The Schedule tab: the stored weekly classes as a week grid of the visible weekdays or
// as one weekday's timeline, with the hours fitted to the screen, and the entry to
// every change of the timetable (a new class, a tapped class, the review of scanned
// classes, adding classes from a picture and replacing the timetable). It changes
// nothing itself: each change is a sheet it asks the app model to present. It reads the
// app model and `isWide` from the environment.
//
//   tabContent = WeekScreen();

#include <optional>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

struct ClassItem;

enum class WeekView { week, day };

View WeekScreen();

// The hour height that fits the hour range of the classes into the scrolling area,
// between 38 and 170 pt; none before the area is measured or without classes.
std::optional<double> fittedHourHeight(double areaHeight, const std::vector<ClassItem>& classes);

}  // namespace quorvel
