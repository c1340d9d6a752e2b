#pragma once
// The cafeteria widget: one day of the school cafeteria's menu from the cache the app
// writes, today's until 15:00 and tomorrow's from then on (or always today's), the
// nearest day with dishes when that one has none; a prompt when the student's school
// has no menu, when the school e-mail is not verified yet, and when nothing is posted.
// The small family shows the main dish and one more, the medium one up to four rows, the
// large one four dishes, the next menu day and, for the Fast Track school, its link.
//
//   MenuWidgetView{.family = family, .entry = entry.quor, .config = config}.shownDay()
//   registry.registerWidget({..., .provider = quorIntentProvider(std::nullopt, MenuWidget)});

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "intents/campus_configurations.h"
#include "platform/ui/view/view.h"
#include "platform/widgetkit/widget_family.h"
#include "services/widgetbridge/w_menu_cache.h"
#include "widgets/data/quor_entry.h"
#include "widgets/provider/quor_intent_provider.h"

namespace quorvel {

// "Soup", "Meat or fish", "Vegetarian", "Nomad", else the kind with each word capitalised.
std::string dishKindLabel(const std::string& kind);
// Orange, coral, green and blue; blue for any other kind.
Color dishKindColor(const std::string& kind);

struct MenuWidgetView {
  // A day of the menu: `offset` days after the entry's, with its dishes in the shown order.
  struct Day {
    int offset = 0;
    std::vector<WDish> dishes;
    friend bool operator==(const Day&, const Day&) = default;
  };
  // The small family's two dishes.
  struct Pair {
    WDish main;
    std::optional<WDish> second;
  };

  WidgetFamily family = WidgetFamily::systemSmall;
  QuorEntry entry;
  MenuConfig config;

  // The day to show; none when no day searched has dishes.
  std::optional<Day> shownDay() const;
  // The first day after `offset`, up to a week on, that has dishes, whatever the day setting.
  std::optional<Day> nextMenuDay(int offset) const;
  // The dishes of a day after the dishes setting.
  std::vector<WDish> applyDishesOption(std::vector<WDish> dishes) const;
  // The ordered dishes of the day `offset` days after the entry's, after the setting.
  std::vector<WDish> dishesAt(int offset) const;
  static Pair mainAndSecond(const std::vector<WDish>& dishes);
  // "Today", "Tomorrow", a weekday, then a short date.
  std::string dayText(int offset) const;
  // The venue's title for the Fast Track school, the school's name otherwise.
  std::string schoolText() const;
  bool isFastTrackSchool() const;

  View body() const;

private:
  View prompt() const;
  View smallLayout(const Day& day) const;
  View mediumContent(const Day& day) const;
  View largeLayout(const Day& day, const std::optional<Day>& next) const;
};

View MenuWidget(const QuorConfigEntry& entry, WidgetFamily family);

}  // namespace quorvel
