// The At-a-glance widget's inline line: one text of a topic, with no style of its own.
#include "model/clock_time.h"
#include "widgets/kit/kit_texts.h"
#include "widgets/lock/lock_glance_view.h"
#include "widgets/planning/planning_days.h"

namespace quorvel {

std::vector<LockGlanceView::Run> LockGlanceView::inlineClassRuns(const LockTopic::NextClass& next) const {
  const ClassItem& item = next.item;
  if (!next.label && minutesSinceMidnight(item.start) - entry.wholeMinute() <= 59)
    return {{.text = item.subject + " in "}, {.timer = at(item.start)}};
  return {{.text = next.label.value_or("Next") + " " + item.start + " \u00B7 " + item.subject}};
}

std::vector<LockGlanceView::Run> LockGlanceView::inlineRuns(const LockTopic& topic) const {
  if (const auto* in = std::get_if<LockTopic::InClass>(&topic.state))
    return {{.text = in->item.subject + " \u00B7 "}, {.timer = at(in->item.end)}, {.text = " left"}};
  if (const auto* next = std::get_if<LockTopic::NextClass>(&topic.state)) return inlineClassRuns(*next);
  if (const auto* exam = std::get_if<LockTopic::NextExam>(&topic.state)) {
    if (exam->days == 0) return {{.text = "Exam today \u00B7 " + exam->exam.subject}};
    if (exam->days == 1) return {{.text = "Exam tomorrow \u00B7 " + exam->exam.subject}};
    return {{.text = "Exam in " + std::to_string(exam->days) + " days \u00B7 " + exam->exam.subject}};
  }
  if (const auto* meetup = std::get_if<LockTopic::Meetup>(&topic.state)) {
    const std::string place = meetup->meetup.place.empty() ? "Meetup" : meetup->meetup.place;
    return {{.text = place + " \u00B7 " + hourMinuteText(meetup->meetup.startsAt)}};
  }
  if (const auto* friends = std::get_if<LockTopic::Friends>(&topic.state))
    return {{.text = std::to_string(friends->list.size()) + " friends free now"}};
  if (const auto* agenda = std::get_if<LockTopic::Agenda>(&topic.state)) {
    if (agenda->items.empty()) return {{.text = agenda->label + ": "}};
    const WItem& first = agenda->items.front();
    return {{.text = agenda->label + ": " + (first.start ? clockOf(*first.start) : "All day") + " " + first.title}};
  }
  if (const auto* menu = std::get_if<LockTopic::Menu>(&topic.state)) return {{.text = menu->first.title}};
  return {{.text = std::get<LockTopic::Nothing>(topic.state).text}};
}

// One line, cut at its end where the lock screen has no more room.
View LockGlanceView::inlineText(const LockTopic& topic) const { return glanceRuns(inlineRuns(topic)).lineLimit(1); }

}  // namespace quorvel
