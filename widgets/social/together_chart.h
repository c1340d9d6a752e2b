#pragma once
// One day of the student and a few friends side by side: a row per person with their busy
// time as a bar on a shared 08:00 to 20:00 axis, the windows everyone shown is free laid
// over all rows as dashed accent blocks, and on the entry's own day a needle at the
// current minute, the windows that are over faded. Beside it the hour labels the large
// layouts put above it, and a lone needle for bars drawn elsewhere.
//
//   WTogetherChart{.entry = entry, .people = friends, .offset = 0, .minimum = 45, .compact = true}.body()
//   WHourScale(31)
//   WNowNeedle(entry.wholeMinute(), 60)

#include <cstdint>
#include <optional>
#include <vector>

#include "model/account.h"
#include "model/free_time.h"
#include "platform/ui/view/views.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct WTogetherChart {
  // One row; no account is the student's own.
  struct Row {
    std::optional<Account> acc;
    std::vector<Interval> busy;
  };
  // A common free window and how strongly it is drawn: faded once it is over.
  struct Block {
    Interval window;
    double opacity = 1;
    friend bool operator==(const Block&, const Block&) = default;
  };

  QuorEntry entry;
  // The friends to show, in row order; the student's row comes first and is not among them.
  std::vector<Account> people;
  // Days after the entry's day.
  int offset = 0;
  std::int64_t minimum = 45;
  bool compact = false;
  int h0 = 480;
  int h1 = 1200;

  Date date() const;
  // The student's row, then one per friend; a paused friend's bar is empty.
  std::vector<Row> rows() const;
  std::vector<Block> blocks() const;
  // The minute the needle stands at: the entry's, on its own day, strictly inside the axis.
  std::optional<std::int64_t> needle() const;

  View body() const;
};

// A row of the hours 8, 11, 14, 17 and 20 spread over the bars, after `leading` points of space.
View WHourScale(double leading);
// A needle at `now` on a fixed 08:00 to 20:00 axis as wide as offered; nothing outside it.
View WNowNeedle(std::int64_t now, double height);

}  // namespace quorvel
