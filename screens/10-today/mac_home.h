#pragma once
// What the cards of the wide (desktop) home dashboard share: the plan of how many rows
// and next-day cards the columns show, the caption above each card, the standard
// tappable row, and the start-time orderings of classes and meetups (the week grid
// orders its classes with `sortClassItems` too).
//
//   MacSectionTitle{.text = "Exams"}.body()
//   buttonStyle(Button(MacRow{.icon = "bell", .title = text, .subtitle = ago, .accent = accent}.body(), open),
//   PressStyle{})

#include <optional>
#include <string>
#include <vector>

#include "model/class_item.h"
#include "platform/ui/view/view.h"
#include "stores/meetup.h"

namespace quorvel {

// How many rows the dashboard's cards may show; the Today screen fits it to the window.
struct MacHomePlan {
  int exams = 3;
  // Unread feed rows the pending card lists one by one; 0 or less gives one summary row.
  int notifications = 1;
  int plans = 2;
  // Extra next-day cards of the main column.
  int days = 0;
  friend bool operator==(const MacHomePlan&, const MacHomePlan&) = default;
};

// The upper-case caption above a dashboard card, with an optional darker detail after a "·".
struct MacSectionTitle {
  std::string text;
  std::optional<std::string> detail{};
  View body() const;
};

// A tinted circular icon, a title, a one-line subtitle, an optional badge and a chevron;
// the label of a button in its card.
struct MacRow {
  std::string icon;
  std::string title;
  std::string subtitle;
  DynamicColor accent = Color::black();
  std::optional<std::string> badge{};
  // 2 for notification rows, which are taller.
  int titleLines = 1;
  View body() const;
};

// Stable: by the parsed start time ("8:30" before "09:00").
void sortClassItems(std::vector<ClassItem>& list);
// Stable: by `startsAt`, earliest first.
void sortMeetupsByStart(std::vector<Meetup>& list);

}  // namespace quorvel
