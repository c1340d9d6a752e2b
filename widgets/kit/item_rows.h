#pragma once
// What the planning widgets draw their lists and calendars with: one planner item as a row
// (the coloured stripe of its kind, its start in a column of its own or in the meta line,
// its title, a badge with its status or kind and its place, and a trailing "Now", exam
// glyph or the avatars of the people coming to a meetup), a row for the free time between
// two items, a thin bar of the busy time inside a window of the day, and a small tile of a
// weekday over a day number. Minutes count from midnight.
//
//   WItemRow(item, entry.wholeMinute(), 13, {.showPlace = false})
//   WGapRow(600, 690, 13)                                      // "1h 30m free   10:00 – 11:30"
//   WBusyBar(entry.myBusyIntervals(date), 480, 1200, Theme::mutedColor(), 6)
//   WDateTile(date, std::nullopt, 34, DateTileTone::accent)

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/free_time.h"
#include "platform/foundation/date.h"
#include "platform/ui/view/views.h"
#include "widgets/data/w_item.h"

namespace quorvel {

// Whether an item lies in the past, which fades its stripe.
enum class ItemTiming : std::uint8_t { current, past };

// Struck items and items in the past are drawn at 35 %.
View WItemStripe(const WItem& item, double height, ItemTiming faded);
// What a row shows beside the item's stripe and title.
struct WItemRowParts {
  bool timeColumn = true;  // the start time in a column of its own
  bool showPlace = true;   // the place in the line under the title
  bool accessory = true;   // the trailing ring, countdown or mark
};
// `now` (a minute of the day) turns on the in-progress and past looks; `size` is the
// base font size every measure of the row derives from.
View WItemRow(const WItem& item, std::optional<int> now, double size, WItemRowParts parts = {});

// On a free-time block, as tall as it is offered.
View WGapRow(int start, int end, double size);
// `busy` holds intervals with distinct starts; `h1` is after `h0`. Busy time outside the
// window is squeezed to its edges, and no segment is narrower than 3 points.
View WBusyBar(std::vector<Interval> busy, int h0, int h1, DynamicColor color, double height);
// A tile in the accent, or muted for days further off; a muted tile takes no widget accent.
enum class DateTileTone : std::uint8_t { accent, muted };

// `top` absent: the locale's abbreviated weekday of `date`.
View WDateTile(Date date, std::optional<std::string> top, double size, DateTileTone tone);

// Where minute `minute` lies on a busy bar `width` wide from `h0` to `h1`.
double busyBarPosition(double width, int minute, int h0, int h1);

}  // namespace quorvel
