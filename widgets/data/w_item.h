#pragma once
// The one row the day and planning widgets draw: a class, a calendar event, an exam, a
// meetup, a device-calendar event, or the row of a day without classes, built afresh for
// one day from an entry's data (`QuorEntry::items`), filtered by the widget's content flags.
//
//   for (const WItem& item : entry.items(entry.date, WContentFlags{}))
//     Text(item.title + " " + item.timeText());

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/date.h"
#include "platform/graphics/color.h"

namespace quorvel {

struct WItem {
  enum class Kind { cls, event, exam, meetup, apple, dayOff };
  enum class Status { normal, changed, skipped, cancelled };
  struct Person {
    std::string id;
    std::string name;
    friend bool operator==(const Person&, const Person&) = default;
  };

  // Stable within and across entries: "<class id>|<day key>", "exam-<id>", "meet-<id>", …
  std::string id;
  Kind kind = Kind::cls;
  // The date the list was built for.
  Date date;
  std::string title;
  std::string place;
  // Minutes since midnight; no start: an all-day row.
  std::optional<int> start;
  std::optional<int> end;
  DynamicColor color = Color::clear();
  Status status = Status::normal;
  // The class or exam type, the device calendar's name, or where a long event ends.
  std::string tag;
  std::string note;
  // Only for a meetup: who is going.
  std::vector<Person> people;
  // The route in the app, without the scheme: "calendar/2025-03-10", "exam/<id>", "meetup/<id>".
  std::string link;

  // "09:00–10:30", "09:00" without a later end, "All day" without a start.
  std::string timeText() const;
  // "Skipped", "Moved", "Exam", …; none for a plain class.
  std::optional<std::string> badgeText() const;

  // Rows are told apart by id, and a change of status, start or title is a change of the row.
  friend bool operator==(const WItem& first, const WItem& second) {
    return first.id == second.id && first.status == second.status && first.start == second.start &&
           first.title == second.title;
  }
};

// Which rows a widget wants, from its configuration.
struct WContentFlags {
  bool classes = true;
  bool events = true;
  bool exams = true;
  bool meetups = true;
  bool apple = true;
  // Skipped and cancelled classes and events stay in the list, to be drawn crossed out.
  bool showSkipped = true;
  // With `classes` off: cancelled and moved classes are still wanted.
  bool changes = false;
  friend bool operator==(const WContentFlags&, const WContentFlags&) = default;
};

// What a day shows where a widget asks for no kinds of its own.
inline constexpr WContentFlags defaultContentFlags{};

// Neither skipped nor cancelled.
bool isLive(const WItem& item);

}  // namespace quorvel

template <>
struct std::hash<quorvel::WItem> {
  std::size_t operator()(const quorvel::WItem& item) const noexcept { return std::hash<std::string>{}(item.id); }
};
