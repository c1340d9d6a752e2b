#pragma once
// What the Now, Day, Week and Month widgets do with the items of a day, and the few texts
// every one of them writes.
//
//   for (const WItem& item : liveItems(entry.items(date, flags))) ...
//   clockOf(item.start.value_or(0))        // "08:15"

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "widgets/data/quor_entry.h"
#include "widgets/data/w_item.h"

namespace quorvel {

// `items` without the skipped and cancelled ones, in their order.
std::vector<WItem> liveItems(std::vector<WItem> items);

// "%02d:%02d" of a minute of the day.
std::string clockOf(int minute);
// A place without a leading "Room ", as the time lines write it.
std::string withoutRoomWord(const std::string& place);
// The first blank-separated word of `text`, the whole text without one.
std::string firstWord(const std::string& text);

}  // namespace quorvel
