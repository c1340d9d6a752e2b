#pragma once
// The segmented control of the screens' bars: segments by title, a selection by value
// that may be empty, a locked state that ignores taps but still shows the selection,
// a short line under one segment's title, and a callback instead of a binding. A pick
// that the caller does not turn into a new `selection` is undone at the next render.
// The caller gives it its height.
//
//   BarSegmented("Week", {{0, "Mon"}, {1, "Tue"}}, selectedDay, SegmentLock::open, today,
//                [&](std::int64_t day) { model.selectDay(day); }).frame({.height = 48})

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/view/views.h"

namespace quorvel {

// A locked control ignores taps and still shows its selection.
enum class SegmentLock : std::uint8_t { open, locked };

// `selection` and `underline` name options by value; the first option with that value
// counts, and the underline goes under the first segment with that option's title.
View BarSegmented(std::string label, std::vector<std::pair<std::int64_t, std::string>> options,
                  std::optional<std::int64_t> selection, SegmentLock lock, std::optional<std::int64_t> underline,
                  std::function<void(std::int64_t)> onSelect);

}  // namespace quorvel
