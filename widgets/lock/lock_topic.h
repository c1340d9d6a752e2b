#pragma once
// The one thing the lock-screen widgets show for an entry: a class in progress or to come,
// the next exam with its day count, a meetup, the friends free now, a day's items, a
// cafeteria dish, or nothing with the text that says so. Chosen afresh from the entry for
// every render, by the automatic rule both widgets share or by the kind they were set to.
//
//   const LockTopic topic = glanceTopic(entry, WGlanceKind::automatic);
//   if (const auto* exam = std::get_if<LockTopic::NextExam>(&topic.state)) ...

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "intents/shortcut_configurations.h"
#include "model/class_item.h"
#include "model/exam.h"
#include "services/widgetbridge/w_menu_cache.h"
#include "widgets/data/quor_entry.h"

namespace quorvel {

struct LockTopic {
  struct InClass {
    ClassItem item;
    friend bool operator==(const InClass&, const InClass&) = default;
  };
  // `label`: none for a class later today, else "Tomorrow" or the English weekday.
  struct NextClass {
    ClassItem item;
    std::optional<std::string> label;
    friend bool operator==(const NextClass&, const NextClass&) = default;
  };
  // `days`: calendar days from the entry's day to the exam's, 0 for today.
  struct NextExam {
    Exam exam;
    int days = 0;
    friend bool operator==(const NextExam&, const NextExam&) = default;
  };
  struct Meetup {
    WMeetup meetup;
    friend bool operator==(const Meetup&, const Meetup&) = default;
  };
  // Never empty.
  struct Friends {
    std::vector<FriendNow> list;
    friend bool operator==(const Friends&, const Friends&) = default;
  };
  // Never empty.
  struct Agenda {
    std::vector<WItem> items;
    std::string label;
    friend bool operator==(const Agenda&, const Agenda&) = default;
  };
  // `second`: a vegetarian dish other than the first.
  struct Menu {
    WDish first;
    std::optional<WDish> second;
    std::string label;
    friend bool operator==(const Menu&, const Menu&) = default;
  };
  // The text the glance shows in place of a topic.
  struct Nothing {
    std::string text;
    friend bool operator==(const Nothing&, const Nothing&) = default;
  };

  std::variant<InClass, NextClass, NextExam, Meetup, Friends, Agenda, Menu, Nothing> state = Nothing{};
  friend bool operator==(const LockTopic&, const LockTopic&) = default;
};

// The first exam still to come, with its day count.
std::optional<LockTopic::NextExam> nextExamWithDays(const QuorEntry& entry);
// The first counted meetup under way or starting less than `hours` after the entry's date.
std::optional<WMeetup> meetupWithin(const QuorEntry& entry, double hours);

// What matters most now: an exam today, a meetup within two hours, the class now or within
// two hours, an exam within three days, a meetup within twelve hours, a class later today,
// free friends, a class of the coming week, then "Nothing planned".
LockTopic automaticTopic(const QuorEntry& entry);
// The class now, else the next within seven days, else "No classes".
LockTopic classTopic(const QuorEntry& entry);
// The next exam at any distance, else "No exams coming up".
LockTopic examTopic(const QuorEntry& entry);
// A meetup within 14 days, else "No plans yet".
LockTopic meetupTopic(const QuorEntry& entry);
// The free friends (none while sharing is paused), else "No friends yet" or "No one free now".
LockTopic friendsTopic(const QuorEntry& entry);
// The rest of today, else the first of the next 14 days with live items, else "Nothing planned".
LockTopic agendaTopic(const QuorEntry& entry);
// The first day from today (tomorrow from 15:00) to six days on with a dish other than soup.
LockTopic menuTopic(const QuorEntry& entry);

LockTopic countdownTopic(const QuorEntry& entry, WCountdownKind kind);
LockTopic glanceTopic(const QuorEntry& entry, WGlanceKind kind);

}  // namespace quorvel
