#pragma once
// The calendar tab's year layout: the twelve months as small Monday-first cards in a
// scrolling grid of two, three or four columns by width. Each day tile is tinted by how
// much is planned that day (a heat map); today is a solid accent tile. Reads the app
// model's clock from the environment; taps hand back a day or a month's first day.
//
//   CalendarYearView(2026, [&](Date day) { return int(dayEntries(model, day, filter).size()); }, showDay, showMonth)

#include <functional>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"

namespace quorvel {

View CalendarYearView(int year, std::function<int(Date)> load, std::function<void(Date)> onPickDay,
                      std::function<void(Date)> onPickMonth);

// Month cards per row: 4 above 1150 pt, 3 above 760, else 2.
int yearColumns(double width);
// The tile's accent opacity: none for nothing planned, then 0.26, 0.36, 0.46, at most 0.55.
double heatIntensity(int count);

}  // namespace quorvel
