#pragma once
// The page of the today tab. On a phone or a narrow window one scrolling column: the
// greeting, the tutorial, the next-class card (or an invitation to scan a timetable),
// the friends free now, the cafeteria card and today's timeline. With `isWide` a home
// dashboard: a main column with the day and the next class days, and a side column of
// pending items, exams, friends and plans, fitted to the visible height. It reads the
// app model from the environment, keeps only layout state, and acts only through the
// app model.
//
//   TodayScreen{}.body()

#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/ui/view/view.h"
#include "screens/10-today/next_class_state.h"

namespace quorvel {

class AppModel;

struct TodayScreen {
  // A coming day with classes, under "Tomorrow" or its weekday's name.
  struct NextDay {
    std::string label;
    Date date;  // the start of that day
    friend bool operator==(const NextDay&, const NextDay&) = default;
  };

  // The class days of the coming seven, in order, without the first `skip`; at most `limit`.
  static std::vector<NextDay> nextDays(const AppModel& model, int skip, int limit);
  // The day a next-class item refers to: today while it runs or comes today, else the
  // first of the coming seven days on the item's weekday.
  static Date itemDate(const AppModel& model, const ClassItem& item, const NextClassState& state);

  View body() const;
};

}  // namespace quorvel
